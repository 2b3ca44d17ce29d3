/*
 * Builds the Japanese dialog templates, with one builder for each dialog and JapaneseDialogs to
 * collect them by id. Ids, positions, sizes and flags equal those of the English tables, while
 * captions, control texts and most fonts differ, so the program can handle either set with the
 * same code. Every call builds new templates from constants and keeps no state. The texts are
 * narrow string literals with non-ASCII characters, so the encoding in which the file is saved and
 * compiled decides their bytes.
 */
#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

// Uses Tahoma at size 10, as the English dialog does; it is the one template in this set without a
// Japanese font name.
DialogTemplate AboutDialog()
{
    // The edition line has a full-width space between its Japanese and English halves. It has to
    // fit a width of 95, and a height of 8 leaves room for one line only. The version and system
    // edits are empty until code fills them through their ids.
    return {"Lorix について", "Tahoma", 10, 271, 137, {
        {ControlClass::Icon, kNoControlId, 7, 7, 20, 20, 0, ""},
        {ControlClass::Static, kNoControlId, 69, 47, 157, 8, 0, "Copyright (C) 2006 Lorix"},
        {ControlClass::PushButton, kIdOk, 207, 8, 50, 14, kDefaultButton, "OK"},
        {ControlClass::Edit, kAboutVersionEdit, 43, 6, 159, 26, kReadOnly | kMultiLine | kNoBorder, ""},
        {ControlClass::Edit, kAboutSystemEdit, 69, 59, 185, 68, kReadOnly | kMultiLine | kAutoVScroll | kStaticEdge, ""},
        {ControlClass::Static, kNoControlId, 68, 35, 95, 8, 0, "日本語版　Japanese Edition"},
    }};
}

DialogTemplate SearchBarDialog()
{
    // The font name is written with full-width letters, which is how the font is called in
    // Japanese; plain ASCII letters would be a different name. The engine list has fourteen
    // entries like the English one, but the second is the Japanese-language search where English
    // has the news search. Position 1 therefore means a different service in each language, and
    // the last position is the visit history in both.
    return {"", "ＭＳ Ｐゴシック", 9, 243, 13, {
        {ControlClass::ComboBox, kSearchQueryBox, 0, 0, 128, 223, 0, ""},
        {ControlClass::ComboBox, kSearchEngineList, 128, 0, 55, 146, kDropDownList,
         "Google\nGoogle日本語\nGoogleイメージ\nMSN\nYAHOO!\nAsk\nMooter\nClusty\nAltaVista\nAlltheWeb\nA9\nTechnorati\nWikipedia\n訪問履歴データ"},
        {ControlClass::PushButton, kSearchButton, 183, 0, 24, 13, kDefaultButton, "検索"},
        {ControlClass::PushButton, kSearchPageButton, 206, 0, 24, 13, 0, "頁検索"},
        {ControlClass::PushButton, kSearchHighlightToggle, 230, 0, 13, 13, 0, "H"},
    }};
}

// The band's host of the quick links: a child dialog without controls of its own.
DialogTemplate ToolbarHostDialog()
{
    // Has the same full-width font name as the search and address bars, so these three share one
    // typeface.
    return {"", "ＭＳ Ｐゴシック", 9, 343, 22, {}};
}

// Lays out the address row from left to right: the up button to 10, the box from 12 to 160 and the
// go button to 182, within a width of 183.
DialogTemplate AddressBarDialog()
{
    // The cancel text is in half-width katakana, which takes about half the room of the normal
    // form. Both standard buttons lie over the address box and rely on kHidden to stay out of its
    // way.
    return {"", "ＭＳ Ｐゴシック", 9, 183, 14, {
        {ControlClass::PushButton, kAddressUpButton, 0, 0, 10, 13, 0, "▲"},
        {ControlClass::ComboBox, kAddressUrlBox, 12, 0, 148, 250, 0, ""},
        {ControlClass::PushButton, kAddressGoButton, 160, 0, 22, 14, kDefaultButton, "移動"},
        {ControlClass::PushButton, kIdOk, 78, 0, 26, 6, kHidden, "OK"},
        {ControlClass::PushButton, kIdCancel, 73, 0, 27, 6, kHidden, "ｷｬﾝｾﾙ"},
    }};
}

// Two progress bars report at different levels of width: the short one, 1009, has its text 1016
// beside it, and the long one, 1008, has its text 1017 underneath.
DialogTemplate ImportDialog()
{
    // The left column ends at 8 + 169 = 177 and the framed area 1031 begins at 182, so longer
    // status texts must wrap inside their own rectangles. The three buttons are 50 wide and 55
    // apart, from 110 to 270. The group caption tells users to separate folders with a comma,
    // which has to agree with the code that splits the edit's text.
    return {"取り込み", "MS UI Gothic", 9, 279, 164, {
        {ControlClass::GroupBox, kNoControlId, 3, 3, 270, 29, 0, "トップディレクトリ(「,」で区切って複数指定も可能)"},
        {ControlClass::Edit, 1000, 9, 13, 123, 13, 0, ""},
        {ControlClass::PushButton, 1001, 137, 12, 27, 15, 0, "参照..."},
        {ControlClass::CheckBox, 1037, 174, 14, 92, 10, 0, "起動時に自動的に取り込む"},
        {ControlClass::Static, 1010, 9, 40, 168, 17, 0, "待機"},
        {ControlClass::Progress, 1009, 6, 61, 51, 10, 0, ""},
        {ControlClass::Static, 1016, 60, 62, 118, 10, 0, "待機"},
        {ControlClass::Progress, 1008, 6, 76, 170, 10, 0, ""},
        {ControlClass::Static, 1017, 8, 91, 167, 10, 0, "待機"},
        {ControlClass::Static, 1030, 8, 104, 169, 38, 0, "待機"},
        {ControlClass::Static, 1031, 182, 35, 90, 108, kStaticEdge, ""},
        {ControlClass::Edit, 1178, 5, 146, 99, 12, kReadOnly | kMultiLine, ""},
        {ControlClass::PushButton, 1012, 110, 146, 50, 14, kDefaultButton, "取り込み"},
        {ControlClass::PushButton, 1013, 165, 146, 50, 14, kDisabled, "中断"},
        {ControlClass::PushButton, kIdCancel, 220, 146, 50, 14, 0, "キャンセル"},
    }};
}

DialogTemplate DirFetchDialog()
{
    // The newline in the first label makes two lines, and the height of 15 has room for no more.
    // The path text 1047 starts empty and takes up 45 to 80, above the button at 85.
    return {"Lorix - ディレクトリ構造取得中...", "MS UI Gothic", 9, 223, 92, {
        {ControlClass::Static, kNoControlId, 5, 5, 210, 15, 0,
         "ディレクトリビューのため各サムネイルのフルパスを取得しています\n少々お待ちください..."},
        {ControlClass::Progress, 1046, 5, 30, 210, 10, 0, ""},
        {ControlClass::Static, 1047, 5, 45, 210, 35, 0, ""},
        {ControlClass::PushButton, 1048, 195, 85, 25, 6, 0, "取得"},
    }};
}

// Only the slider carries the visible style; the strip itself has none either.
DialogTemplate TitleStripDialog()
{
    // Label, edit and update button follow each other without gaps from 52 to 118. They stay in
    // the template although hidden, so code that looks them up by id still finds them.
    return {"", "MS UI Gothic", 9, 118, 12, {
        {ControlClass::Slider, kTitleStripZoomSlider, 0, 0, 50, 12, 0, ""},
        {ControlClass::Static, kNoControlId, 52, 2, 18, 8, kHidden, "タイトル"},
        {ControlClass::Edit, kTitleStripCaptionBox, 70, 0, 30, 12, kHidden, ""},
        {ControlClass::PushButton, kTitleStripUpdateButton, 100, 0, 18, 12, kHidden, "更新"},
        {ControlClass::PushButton, kIdOk, 52, 0, 10, 6, kHidden, "OK"},
        {ControlClass::PushButton, kIdCancel, 62, 0, 10, 6, kHidden, "ｷｬﾝｾﾙ"},
    }};
}

DialogTemplate TitleInputDialog()
{
    // Both buttons use the standard ids, so Enter writes and Escape cancels without extra
    // controls, unlike in the replace and survey tools. The edit has no multi-line flag and takes
    // a single title.
    return {"タイトル入力(複数サムネイルへの一括入力も可能)", "MS UI Gothic", 9, 385, 44, {
        {ControlClass::Edit, kTitleInputCaptionBox, 6, 6, 373, 14, 0, ""},
        {ControlClass::PushButton, kIdOk, 274, 25, 50, 14, kDefaultButton, "書込"},
        {ControlClass::PushButton, kIdCancel, 329, 25, 50, 14, 0, "キャンセル"},
    }};
}

// Its layout is the program's own: the direction group above the progress and the buttons.
DialogTemplate JpegCommentDialog()
{
    // The two radio buttons depend on their order: the one with kGroupStart opens the group and
    // the next joins it. Their ids say only first and second, so the texts show which way each
    // goes: the first reads from the comments, the second writes into them. Swapping the texts
    // without the ids would reverse what the user gets.
    return {"JPEGコメントマーカ変換ツール", "MS UI Gothic", 9, 220, 100, {
        {ControlClass::GroupBox, kNoControlId, 5, 3, 210, 38, 0, "変換の方向"},
        {ControlClass::RadioButton, kJpegCommentFirstDirection, 11, 14, 198, 10, kGroupStart, "JPEGコメントからタイトルとキーワードを読み込む"},
        {ControlClass::RadioButton, kJpegCommentSecondDirection, 11, 27, 198, 10, 0, "タイトルとキーワードをJPEGコメントに書き込む"},
        {ControlClass::Progress, kJpegCommentProgress, 5, 46, 210, 10, 0, ""},
        {ControlClass::Static, kJpegCommentText, 5, 59, 210, 20, 0, ""},
        {ControlClass::PushButton, kJpegCommentStartButton, 110, 82, 50, 14, kDefaultButton, "開始"},
        {ControlClass::PushButton, kJpegCommentCloseButton, 165, 82, 50, 14, 0, "閉じる"},
    }};
}

DialogTemplate ColorPickDialog()
{
    // The slider takes the left 35 units of the bottom row and the swatch begins at 36, so
    // widening the slider would run into it.
    return {"単一色からの検索ツール", "MS UI Gothic", 9, 87, 55, {
        {ControlClass::Static, kColorPickField, 0, 0, 88, 38, 0, ""},
        {ControlClass::Slider, kColorPickSaturation, 0, 41, 35, 14, 0, ""},
        {ControlClass::Static, kColorPickSwatch, 36, 39, 52, 16, 0, ""},
        {ControlClass::Edit, kColorPickRgbText, 79, 34, 8, 14, kReadOnly, ""},
        {ControlClass::PushButton, kIdOk, 72, 43, 11, 6, kDefaultButton, "OK"},
        {ControlClass::PushButton, kIdCancel, 55, 41, 14, 6, 0, "キャンセル"},
    }};
}

// The swatches and their labels lack the visible style: only the text and the button show.
DialogTemplate FusenDialog()
{
    // The text box takes the full width of 239 and the rows down to 28, and the lower row starts
    // at 30. Showing the color swatches means clearing kHidden on their labels too, as each swatch
    // has its own label to the left.
    return {"付箋", "MS UI Gothic", 9, 239, 46, {
        {ControlClass::Edit, kFusenTextBox, 0, 0, 239, 28, kMultiLine | kAutoVScroll, ""},
        {ControlClass::Static, kNoControlId, 0, 34, 24, 8, kHidden, "文字色"},
        {ControlClass::Static, kFusenTextColorSwatch, 25, 30, 34, 16, kHidden | kStaticEdge, ""},
        {ControlClass::Static, kNoControlId, 65, 34, 24, 8, kHidden, "背景色"},
        {ControlClass::Static, kFusenBackColorSwatch, 90, 30, 34, 16, kHidden | kStaticEdge, ""},
        {ControlClass::PushButton, kIdOk, 204, 30, 34, 16, kDefaultButton, "OK(&W)"},
    }};
}

DialogTemplate FusenSearchDialog()
{
    // The box and the button meet with a gap of 1 at 143, and together they fill the bar of 170 by
    // 15.
    return {"付箋の検索", "MS UI Gothic", 9, 170, 15, {
        {ControlClass::Edit, kFusenSearchBox, 0, 0, 142, 15, 0, ""},
        {ControlClass::PushButton, kIdOk, 143, 0, 27, 15, kDefaultButton, "検索"},
    }};
}

}  // namespace

// The library's maintenance dialogs.
DialogTemplate CompactionDialog()
{
    // The introduction is one string with its own line breaks, so it needs kMultiLine and has to
    // fit a height of 52. The status control starts with the same warning as the fixed label at
    // the bottom; once the status is overwritten, the label still shows it. The detail area ends
    // at 118 + 70 = 188, above the buttons at 196.
    return {"コンパクションツール", "MS UI Gothic", 9, 259, 217, {
        {ControlClass::Static, kNoControlId, 7, 7, 245, 52, kMultiLine, "Lorix データベースをメンテナンスしましょう\n\n - Lorix データベースとは、サムネイル情報を保存するファイルで構成されます\n - Lorix.exe と同じディレクトリの lorix_*.dat というファイルです\n - lorix_dat.dat の未使用ブロックを開放します\n"},
        {ControlClass::CheckBox, kCompactionDropVanished, 7, 62, 245, 10, 0, "他アプリケーションにより移動され消失したファイルをデータベースから削除する"},
        {ControlClass::CheckBox, kCompactionRebuildColors, 7, 76, 245, 10, 0, "色調情報を再構築する"},
        {ControlClass::Progress, kCompactionProgress, 7, 92, 245, 10, 0, ""},
        {ControlClass::Static, kCompactionStatus, 7, 106, 245, 10, 0, "警告: 実行を始めると中断できません"},
        {ControlClass::Static, kCompactionDetail, 7, 118, 245, 70, kMultiLine, ""},
        {ControlClass::Static, kNoControlId, 7, 199, 135, 10, 0, "警告: 実行を始めると中断できません"},
        {ControlClass::PushButton, kCompactionRunButton, 148, 196, 50, 14, kDefaultButton, "実行"},
        {ControlClass::PushButton, kIdCancel, 202, 196, 50, 14, 0, "閉じる"},
    }};
}

DialogTemplate KeywordReplaceDialog()
{
    // The introduction states two rules the replacing code has to keep: case matters, and an empty
    // new keyword deletes the old one. An empty second edit is therefore valid input and must not
    // be rejected. The cancel id and the visible close button have the same text but different
    // ids, so a handler has to cover both.
    return {"キーワード一括置換ツール", "MS UI Gothic", 9, 254, 165, {
        {ControlClass::Static, kNoControlId, 7, 7, 240, 30, kMultiLine, "選択中の画像のキーワードを一括置換しましょう\n - 大文字・小文字を区別します\n - 置換後を空にするとキーワード削除とみなします"},
        {ControlClass::Static, kNoControlId, 7, 42, 30, 10, 0, "置換前"},
        {ControlClass::Edit, kKeywordReplaceFrom, 40, 40, 207, 13, 0, ""},
        {ControlClass::Static, kNoControlId, 120, 56, 10, 10, 0, "↓"},
        {ControlClass::Static, kNoControlId, 7, 70, 30, 10, 0, "置換後"},
        {ControlClass::Edit, kKeywordReplaceTo, 40, 68, 207, 13, 0, ""},
        {ControlClass::Progress, kKeywordReplaceProgress, 7, 88, 240, 10, 0, ""},
        {ControlClass::Static, kKeywordReplaceText, 7, 101, 240, 34, kMultiLine, "待機"},
        {ControlClass::Static, kNoControlId, 7, 143, 125, 10, 0, "ESC キーで中断します"},
        {ControlClass::PushButton, kKeywordReplaceButton, 142, 140, 50, 14, kDefaultButton, "置換"},
        {ControlClass::PushButton, kKeywordReplaceCloseButton, 197, 140, 50, 14, 0, "閉じる"},
        {ControlClass::PushButton, kIdOk, 226, 157, 10, 6, 0, "OK"},
        {ControlClass::PushButton, kIdCancel, 238, 157, 10, 6, 0, "閉じる"},
    }};
}

DialogTemplate SimilarSurveyDialog()
{
    // The text promises that with one picture or none selected all pictures are searched, so a
    // selection of 1 is treated like 0, and 2 is the smallest that limits the search. It also asks
    // for the Escape key to be held down, not just tapped.
    return {"類似画像縦覧ツール", "MS UI Gothic", 9, 235, 165, {
        {ControlClass::Static, kNoControlId, 7, 7, 221, 52, kMultiLine, "選択されている画像の中から類似(重複)している画像を探しています...\n\n - この処理は画像の枚数によってはかなり時間がかかります\n - CPU 負荷も相当大きくなります\n - 選択が1枚以下の場合は全ての画像を対象とします"},
        {ControlClass::Progress, kSimilarSurveyProgress, 7, 62, 221, 10, 0, ""},
        {ControlClass::Static, kSimilarSurveyText, 7, 76, 221, 40, kMultiLine, "待機"},
        {ControlClass::Static, kNoControlId, 7, 120, 221, 10, 0, "- ESC　キーを押し続けると中断することができます"},
        {ControlClass::PushButton, kSimilarSurveyStartButton, 122, 140, 50, 14, 0, "開始"},
        {ControlClass::PushButton, kSimilarSurveyCloseButton, 178, 140, 50, 14, 0, "閉じる"},
        {ControlClass::PushButton, kIdOk, 207, 157, 10, 6, 0, "OK"},
        {ControlClass::PushButton, kIdCancel, 219, 157, 10, 6, 0, "キャンセル"},
    }};
}

DialogTemplate SimilarResultPromptDialog()
{
    // Run is the default button, so pressing Enter at once begins the long survey again, while the
    // cancel id leads to the stored result. The wider button, 90 against 60, leaves room for the
    // longer text in both languages.
    return {"類似画像縦覧ツール", "MS UI Gothic", 9, 240, 66, {
        {ControlClass::Static, kNoControlId, 7, 7, 226, 30, kMultiLine, "前回の類似画像縦覧ツールの結果が残っています。\n実行すると時間がかかります。どうしますか?"},
        {ControlClass::PushButton, kIdOk, 58, 45, 60, 14, kDefaultButton, "実行"},
        {ControlClass::PushButton, kIdCancel, 123, 45, 90, 14, 0, "前回結果を閲覧"},
    }};
}

std::map<int, DialogTemplate> JapaneseDialogs()
{
    // All sixteen ids of the English map appear here too; leaving one out would make that dialog
    // unavailable in Japanese only. Each builder runs once per call, and the caller owns the
    // returned map.
    return {
        {kAboutDialog, AboutDialog()},
        {kSearchBarDialog, SearchBarDialog()},
        {kAddressBarDialog, AddressBarDialog()},
        {kToolbarHostDialog, ToolbarHostDialog()},
        {kImportDialog, ImportDialog()},
        {kDirFetchDialog, DirFetchDialog()},
        {kTitleStripDialog, TitleStripDialog()},
        {kTitleInputDialog, TitleInputDialog()},
        {kJpegCommentDialog, JpegCommentDialog()},
        {kCompactionDialog, CompactionDialog()},
        {kKeywordReplaceDialog, KeywordReplaceDialog()},
        {kSimilarSurveyDialog, SimilarSurveyDialog()},
        {kSimilarResultPromptDialog, SimilarResultPromptDialog()},
        {kColorPickDialog, ColorPickDialog()},
        {kFusenDialog, FusenDialog()},
        {kFusenSearchDialog, FusenSearchDialog()},
    };
}
