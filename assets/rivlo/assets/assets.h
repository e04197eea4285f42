#pragma once

// The 62 preview pictures and the window icon, embedded in the program as Qt resources. A
// picture is looked up by its name alone ("A1", "H", "AA", "GG1", "HS" …; the full list is
// kPictureNames in picture_names.h). Names are compared exactly: "a1" or "A1 " is no picture.
//
// picture() and windowIcon() need a QGuiApplication and are for the GUI thread only.

#include "rivlo/assets/picture_names.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringView>
#include <array>
#include <string_view>

namespace rivlo::assets {

// True for the 62 picture names.
bool hasPicture(std::string_view name);
bool hasPicture(QStringView name);

// The resource path of a picture, ":/pictures/A1.bmp" for "A1"; empty for a name that is no picture.
QString picturePath(std::string_view name);

// The picture of that name, read from the resources the first time it is asked for and kept
// until the application ends; a null pixmap for a name that is no picture.
QPixmap picture(std::string_view name);
QPixmap picture(QStringView name);

// The resource paths of the window icon's images, 32 × 32 and 16 × 16: the desktop's icons of
// those sizes, which Qt reads without an image plugin. (rivlo.exe takes the same drawing from
// rivlo.ico, in 16 colours.)
inline constexpr std::array<std::string_view, 2> kIconPaths{":/icons/rivlo-32.png", ":/icons/rivlo-16.png"};

// The program's icon with both its sizes, read the first time it is asked for; the same icon on
// every call.
QIcon windowIcon();

} // namespace rivlo::assets
