#pragma once

// The preview pictures and the window icon, looked up by name. Each picture is loaded once and
// kept; an unknown name gives a null pixmap, which leaves the image box empty.

#include <QIcon>
#include <QPixmap>
#include <string_view>

namespace rivlo::ui {

QPixmap previewPicture(std::string_view name);

QIcon programIcon();

} // namespace rivlo::ui
