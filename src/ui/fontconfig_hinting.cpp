/*
 * Asks fontconfig which face it picks for a family and pixel size, and reads that face's hinting
 * switch.
 */
#include "ui/fontconfig_hinting.h"

#include <fontconfig/fontconfig.h>

#include <QByteArray>

namespace emission::ui {

bool FontConfigTurnsHintingOff(const QString& family, int pixelSize) {
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    // FcFontMatch expects both substitutions to have been applied to the pattern already.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    // Stays true without a match or a hinting entry, so the function then returns false.
    FcBool hinting = FcTrue;
    if (match) {
        FcPatternGetBool(match, FC_HINTING, 0, &hinting);
        FcPatternDestroy(match);
    }
    return !hinting;
}

}  // namespace emission::ui
