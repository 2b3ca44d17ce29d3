#include "resources/resource_ids.h"
#include "resources/tables.h"

#include <QtCore/qnamespace.h>

std::map<int, AcceleratorTable> CommonAccelerators()
{
    return {
        {kMainFrameResource,
         {{
             {Qt::Key_D, kAccelCtrl, 33038},
             {Qt::Key_D, kAccelAlt, 33121},
             {Qt::Key_G, kAccelCtrl, 33054},
             {Qt::Key_N, kAccelCtrl, 33027},
             {Qt::Key_P, kAccelCtrl, 33056},
             {Qt::Key_S, kAccelCtrl, 33059},
             {Qt::Key_U, kAccelCtrl, 33120},
             {Qt::Key_Escape, 0, 33035},
             {Qt::Key_Backspace, 0, 33031},
             {Qt::Key_F1, 0, 32837},
             {Qt::Key_F2, 0, 33049},
             {Qt::Key_F3, 0, 33050},
             {Qt::Key_F5, 0, 33034},
             {Qt::Key_Left, kAccelAlt, 33031},
             {Qt::Key_Right, kAccelAlt, 33032},
             {Qt::Key_W, kAccelCtrl, 33028},
         }}},
    };
}

std::map<int, Toolbar> CommonToolbars()
{
    Toolbar main;
    main.buttons = {
        {32814, Pictogram::ArrowLeft},
    };
    return {{kMainFrameResource, main}};
}
