/*
 * Fetches pictures from the assets library, or gives null images when built without it.
 */
#include "pictures.h"

#if defined(RIVLO_HAVE_ASSETS)
#include "rivlo/assets/assets.h"
#endif

namespace rivlo::ui {

// The name goes unread in builds without assets.
QPixmap previewPicture([[maybe_unused]] std::string_view name)
{
#if defined(RIVLO_HAVE_ASSETS)
    return assets::picture(name);
#else
    return {};
#endif
}

QIcon programIcon()
{
#if defined(RIVLO_HAVE_ASSETS)
    return assets::windowIcon();
#else
    return {};
#endif
}

} // namespace rivlo::ui
