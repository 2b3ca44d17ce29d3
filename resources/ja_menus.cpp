/*
 * Builds the Japanese menus as plain data: a map from a menu's resource id to its tree, with the
 * wording written straight into each entry. JapaneseMenus calls one builder function for each
 * menu, and these nest Item, Popup and Separator values; two helpers supply the submenus that both
 * item popups of the picture window contain. Nothing is looked up or cached, so a call makes a
 * fresh set. Some command numbers recur under different wording, so it is the number, not the
 * text, that ties an entry to its command.
 */
#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

// Seven popups come first and one plain item follows them on the bar itself, which puts the
// headline slot at index 7, counting from zero. Adding or removing a popup ahead of it shifts that
// index.
Menu MainMenu()
{
    // In these strings & marks the mnemonic letter and a tab sets off the shortcut text, as
    // Windows menus read them. The shortcut is wording only: editing the Ctrl+P on 33056 changes
    // what the menu shows and binds no key.
    return {{
        Popup("ファイル(&F)", {
            Item(32772, "URL 取り込み(&O)..."),
            Popup("インポート", {
                Item(33016, "CSVファイルよりインポート..."),
                Item(33014, "XMLファイルよりインポート..."),
            }),
            Popup("エクスポート", {
                Item(33017, "CSVファイルへエクスポート..."),
                Item(33018, "プレインテキストをエクスポート..."),
                Item(33015, "XMLファイルへエクスポート..."),
            }),
            Item(33059, "名前をつけて保存(&S)..."),
            Item(33056, "印刷(&P)...\tCtrl+P"),
        }),
        Popup("編集(&E)", {
            Item(32776, "すべて選択(&L)"),
            Item(32777, "選択を反転(&I)"),
            Item(33121, "アドレス入力\tAlt+D"),
            Separator(),
            Item(32857, "付箋を新規作成(&T)"),
            Item(32859, "付箋の検索(&F)..."),
            Item(32855, "次の付箋を検索(&X)"),
            Item(32856, "前の付箋を検索(&V)"),
        }),
        Popup("表示(&V)", {
            Item(32862, "サムネイルを自由に配置できるビューにします"),
            Item(32863, "ディレクトリビュー(&P)"),
            Item(32914, "新しい順/順ビュー(&N)"),
            Item(32915, "古い順　/逆順ビュー(&O)"),
            Item(32917, "検索ビュー"),
            Item(32968, "カラー類似順ビュー(&C)"),
            Separator(),
            Item(32953, "詳細表示(&D)"),
            Item(33054, "グラフ(&G)\tCtrl+G"),
            Item(32860, "ステータスバー(&B)"),
        }),
        Popup("タブ(&T)", {
            Item(33027, "新しいタブ\tCtrl+N"),
            Item(33028, "タブを閉じる\tCtrl+W"),
            Item(33120, "最後に閉じたページ\tCtrl+U"),
            Separator(),
            Item(33031, "戻る\tAlt+← BS"),
            Item(33032, "進む\tAlt+→"),
            Item(33034, "更新\tF5"),
            Item(33035, "中止\tEsc"),
            Item(33033, "上へ"),
            Item(33117, "クイックタブ"),
            Separator(),
            Item(33049, "左に移動\tF2"),
            Item(33050, "右に移動\tF3"),
            Separator(),
            Item(33038, "お気に入りに追加\tCtrl+D"),
            Item(33116, "全文検索に強制追加"),
        }),
        Popup("セキュリティ(&S)", {
            Item(33052, "インターネットオプション(&O)..."),
        }),
        Popup("ツール(&T)", {
            Item(32960, "ファイル名変更(N)..."),
            Item(32971, "単一色からの検索ツール"),
            Item(32973, "類似サムネイル縦覧ツール..."),
            Popup("データベースメンテナンス", {
                Item(32773, "コンパクションツール(&M)..."),
                Item(32934, "キーワード削除ツール(&D)..."),
                Item(32930, "キーワード置換ツール(&K)..."),
                Item(32875, "お気に入りカウンタをリセット(&R)..."),
            }),
            Item(32933, "データベース手動フラッシュ"),
        }),
        Popup("ヘルプ(&H)", {
            Item(32837, "Lorix オンラインヘルプ(&H)...\tF1"),
            Separator(),
            Item(33013, "クレジットを見る(&C)..."),
            Item(57664, "Lorix について(&A)..."),
        }),
        // The headline slot: the feed's newest title replaces this item at run time.
        Item(33097, " "),
    }};
}

// Both item popups of the picture window take this submenu, so a change here reaches the two of
// them.
MenuItem RatingPopup()
{
    // The numbers do not follow the star count: one star is 32998, two 33002, three 33001, four
    // 32999 and five 33000. Subtracting a base gives the wrong count, for instance 33002 - 32998 =
    // 4 for two stars, so each number needs its own mapping.
    return Popup("評価", {
        Item(33003, "評価なし"),
        Item(32998, "★"),
        Item(33002, "★★"),
        Item(33001, "★★★"),
        Item(32999, "★★★★"),
        Item(33000, "★★★★★"),
    });
}

// Its first two commands, 32930 and 32934, also stand in the main menu's database submenu, so the
// same command can arrive from either place.
MenuItem KeywordToolPopup()
{
    // 32930 lacks the trailing dots it has in the main menu, so a table keyed by number alone
    // could not hold both wordings.
    return Popup("キーワードツール", {
        Item(32930, "キーワード置換ツール(&K)"),
        Item(32934, "キーワード削除ツール...(&D)"),
        Item(32931, "JPEGコメントマーカ変換ツール(G)..."),
    });
}

// The picture window's context menus, by index: on empty space, on an item of a list
// view, on an item of the free view.
Menu PictureContextMenu()
{
    // A popup is picked by position, so these three must keep their order; a title such as
    // "leftclick" recurs in other menus and cannot tell them apart. Similar wording does not mean
    // the same number: the search view is 32919 here and 32917 in the main menu, and select all is
    // 33077 here and 32776 there. A handler has to know both of each pair.
    return {{
        Popup("leftclick", {
            Item(32862, "サムネイルを自由に配置できるビューにします"),
            Item(32863, "ディレクトリビュー(&P)"),
            Item(32914, "新しい順/順ビュー(&N)"),
            Item(32915, "古い順　/逆順ビュー(&O)"),
            Item(32919, "検索ビュー(&Q)"),
            Item(32968, "カラー類似順ビュー(&C)"),
            Separator(),
            Item(32953, "詳細表示(&D)"),
            Separator(),
            Item(33077, "すべてを選択"),
            Item(33111, "アクティブタブのURLを検索"),
            Separator(),
            Item(32951, "ここに付箋を作成(&T)"),
            Separator(),
            Item(32973, "類似画像縦覧ツール..."),
            Item(32933, "データベースフラッシュ(S)"),
            Item(32925, "更新(&U)"),
        }),
        Popup("lcDirviewOnPic", {
            Item(32945, "開く(&O)", kMenuDefault),
            Item(32946, "関連付けで開く(&A)"),
            Item(32947, "指定アプリから開く(&S)"),
            Item(33075, "新しいタブで開く"),
            Separator(),
            RatingPopup(),
            Item(32968, "類似カラー画像を検索"),
            Item(33012, "類似カラー画像を検索(精密)"),
            Item(32973, "類似画像縦覧ツール..."),
            Item(32949, "ツリーを同期(&Y)"),
            Separator(),
            Item(33077, "すべてを選択"),
            KeywordToolPopup(),
        }),
        Popup("lcNomalviewOnPic", {
            Item(32945, "開く(&O)", kMenuDefault),
            Item(32946, "関連付けで開く(&A)"),
            Item(32947, "指定アプリから開く(&S)"),
            Item(33075, "新しいタブで開く"),
            Separator(),
            RatingPopup(),
            Popup("類似サムネイルツール", {
                Item(32968, "類似カラー画像を検索"),
                Item(33012, "類似カラー画像を検索(精密)"),
                Item(32973, "類似画像縦覧ツール..."),
            }),
            KeywordToolPopup(),
            Item(32949, "ディレクトリツリー同期(&Y)"),
            Separator(),
            Popup("編集(&E)", {
                Item(32778, "回転(&R)\tR"),
                Item(32779, "拡大縮小(&S)\tS"),
                Item(32844, "Z値調整(Z)\tZ"),
                Separator(),
                Item(32784, "回転を解除"),
                Item(32783, "拡大縮小を解除"),
                Item(32795, "回転と拡大縮小を解除\tCtrl+0"),
                Item(32849, "Z値を解除"),
                Separator(),
                Item(32804, "ロック(&L)\tCtrl+L"),
                Item(32805, "ロック解除(&U)"),
            }),
            Popup("配置(&A)", {
                Item(32794, "整列(&A)\tA"),
                Item(32782, "軸上に揃える(&Z)"),
                Item(32780, "時刻に合わせる(&T)"),
                Item(32781, "時刻に合わせ縦にずらす(&Y)"),
                Separator(),
                Item(32801, "分散(&B)\tB"),
                Item(32802, "集合(&G)\tG"),
                Separator(),
                Item(32796, "ランダムに配置(R)"),
                Item(32798, "ランダムに傾ける(&K)"),
            }),
        }),
    }};
}

// The folder pane's menus: on a folder, and on the pane outside every folder.
Menu FolderPaneMenu()
{
    // The second popup keeps one entry, which says that there is nothing to do, so the menu for
    // that position is not empty.
    return {{
        Popup("leftclick", {
            Item(33076, "フォルダの中のURLを全て開く"),
            Item(32898, "配下ディレクトリURL取り込み(&O)..."),
        }),
        Popup("leftclick_none", {
            Item(32948, "何もすることがありません"),
        }),
    }};
}

// The tab strip's context menus, by index: on a tab, on the empty strip.
Menu TabMenu()
{
    // The refresh intervals double with each number, from 15 seconds at 33089 to 8 minutes at
    // 33094, with 33088 for none. So 33092 is three steps past 33089: 15 * 8 = 120 seconds, the 2
    // minutes in its text. Keep number and text in step when changing an interval.
    return {{
        Popup("leftclick", {
            Item(33028, "タブを閉じる"),
            Item(33037, "右側のタブをすべて閉じる"),
            Item(33078, "このタブ以外をすべて閉じる"),
            Item(33055, "右側に複製"),
            Item(33071, "新しいタブ"),
            Separator(),
            Item(33034, "更新"),
            Popup("自動更新", {
                Item(33088, "自動更新なし"),
                Item(33089, "15秒"),
                Item(33090, "30秒"),
                Item(33091, "1分"),
                Item(33092, "2分"),
                Item(33093, "4分"),
                Item(33094, "8分"),
            }),
            Separator(),
            Item(33074, "すべてのタブを閉じる"),
            Item(33079, "全てのタブを更新"),
            Separator(),
            Item(33095, "ロック"),
        }),
        Popup("leftclick2", {
            Item(33071, "新しいタブ"),
            Item(33074, "すべてのタブを閉じる"),
            Item(33079, "全てのタブを更新"),
        }),
    }};
}

// The graph window's menus, by index: on a node, on empty space.
Menu GraphMenu()
{
    // The numbers are not grouped by popup: 33110 in the second lies between 33109 and 33113 in
    // the first, so a number range cannot tell where an entry came from.
    return {{
        Popup("rightclick1", {
            Item(33109, "HTML リンク抽出展開"),
            Item(33113, "画像リンク抽出展開"),
        }),
        Popup("rightclick2", {
            Item(33110, "全て消去する"),
        }),
    }};
}

}  // namespace

// The map is returned by value, so the caller owns it and may change an entry without altering
// what a later call returns.
std::map<int, Menu> JapaneseMenus()
{
    // A map keeps one entry for a key, so the five resource ids must differ; a repeated id would
    // drop a menu without an error.
    return {{kMainFrameResource, MainMenu()},
            {kPictureContextMenu, PictureContextMenu()},
            {kFolderPaneMenu, FolderPaneMenu()},
            {kTabMenu, TabMenu()},
            {kGraphMenu, GraphMenu()}};
}
