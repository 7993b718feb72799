#pragma once

#include <QString>

namespace emission::ui {

// Whether the system's font configuration turns hinting off for the face it matches to the family
// at the pixel size. A font's own configuration can do so (WenQuanYi Micro Hei's does: its
// outlines are meant to be drawn unhinted). Qt 6.4 reads fontconfig's hint style but not this
// switch, so the window has to pass it on.
bool FontConfigTurnsHintingOff(const QString& family, int pixelSize);

}  // namespace emission::ui
