#pragma once
// Where a slider's handle stands on screen, for tests that drag it as a user does.
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

inline QPoint SliderHandleCentre(QSlider* slider)
{
    struct Access : QSlider {
        using QSlider::initStyleOption;
    };
    QStyleOptionSlider option;
    // Through a member pointer: a cast of the slider to Access would name an object
    // that is not there.
    void (QSlider::*initStyleOption)(QStyleOptionSlider*) const = &Access::initStyleOption;
    (slider->*initStyleOption)(&option);
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}
