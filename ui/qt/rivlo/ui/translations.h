#pragma once

// Qt's own texts (the file dialog's labels and buttons, the text boxes' context menu, the
// standard buttons) in Italian, whatever the system's language: the program is Italian.

class QCoreApplication;
class QString;

namespace rivlo::ui {

// Qt's Italian translation file, looked up in Qt's translations folder.
QString qtTranslationsFolder();
inline constexpr const char* kQtItalianTranslation = "qtbase_it";

// Loads qtbase_it.qm from `folder` (by default Qt's translations folder) into `app`. Returns
// whether it was found; without it Qt's texts stay English and nothing else changes (no message,
// no error).
bool installItalianTranslations(QCoreApplication& app, const QString& folder);
bool installItalianTranslations(QCoreApplication& app);

} // namespace rivlo::ui
