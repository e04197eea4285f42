#pragma once

// A shown, active frmRivlo over recording dialogs and a temporary program folder: no real
// message box or file dialog ever opens, and the team files land in a folder of the test's own.

#include "rivlo/ui/dialogs.h"
#include "rivlo/ui/frm_rivlo.h"
#include "test_support.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace rivlo::testing {

class RecordingDialogs final : public ui::Dialogs
{
public:
    struct Message
    {
        QString title;
        QString text;
        editing::MessageIcon icon;
    };
    struct OpenRequest
    {
        QString folder;
        QString filter;
    };

    // Everything shown, in order: "message: <text>" or "open: <filter>".
    QStringList events;
    std::vector<Message> messages;
    std::vector<OpenRequest> openRequests;
    std::deque<QString> fileAnswers;  // the files chosen, in turn; none left: the dialog is cancelled
    bool openRunsOutOfMemory = false; // the file dialog fails as when memory runs out

    void showMessage(QWidget* /*parent*/, const QString& title, const QString& text, editing::MessageIcon icon) override
    {
        messages.push_back({title, text, icon});
        events.push_back(QStringLiteral("message: ") + text);
    }

    std::optional<QString> chooseFileToOpen(QWidget* /*parent*/, const QString& folder, const QString& filter) override
    {
        openRequests.push_back({folder, filter});
        events.push_back(QStringLiteral("open: ") + filter);
        if (openRunsOutOfMemory) {
            throw std::bad_alloc();
        }
        if (fileAnswers.empty()) {
            return std::nullopt;
        }
        QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }

    // Menus and the tools' dialogs are closed at once, with nothing chosen.
    QAction* execMenu(QMenu& menu, const QPoint& /*at*/) override
    {
        events.push_back(QStringLiteral("menu: ") + menu.objectName());
        return nullptr;
    }

    int execDialog(QDialog& dialog) override
    {
        events.push_back(QStringLiteral("dialog: ") + dialog.windowTitle());
        return QDialog::Rejected;
    }
};

struct WindowHarness
{
    TempDir programFolder;
    RecordingDialogs dialogs;
    std::unique_ptr<ui::FrmRivlo> window;

    // Shows a fresh window and waits until it is active, since focus goes only to an active window.
    bool start()
    {
        window = std::make_unique<ui::FrmRivlo>(dialogs, programFolder.path());
        window->show();
        return QTest::qWaitForWindowActive(window.get());
    }

    template <class T = QWidget> T* child(const QString& name) const { return window->findChild<T*>(name); }

    static QString focusName()
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName() : QString();
    }

    // A key pressed where the focus is, as the user presses it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // A click of the left mouse button, as the user makes it. The message box the port stands
    // for is modal: when the press makes one show (the field being left warns), the user lets
    // the button go over the box and answers it, so the release never reaches the window.
    void click(QWidget* widget) const
    {
        const std::size_t shown = dialogs.messages.size();
        QTest::mousePress(widget, Qt::LeftButton);
        if (dialogs.messages.size() == shown) {
            QTest::mouseRelease(widget, Qt::LeftButton);
        }
    }

    // The mouse wheel turned by `steps` notches (up is positive) over the middle of a control,
    // sent as the window system sends it: to the innermost widget under the pointer.
    static void wheel(QWidget* widget, int steps)
    {
        constexpr int kNotch = 120;
        const QPoint middle = widget->rect().center();
        QWidget* target = widget->childAt(middle);
        if (target == nullptr) {
            target = widget;
        }
        const QPoint at = target->mapFrom(widget, middle);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, steps * kNotch), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(target, &event);
    }

    // Text typed key by key; letters beyond ASCII (è, ÷) as the keys of those characters.
    static void type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            if (c.unicode() < 0x80) {
                QTest::keyClick(focus, static_cast<char>(c.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Click, focus, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
            }
        }
    }
};

} // namespace rivlo::testing
