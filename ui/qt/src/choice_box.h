#pragma once

// A combo box of the window: a drop-down list whose text can also be typed freely. Typed text
// stays exactly as typed (no completion, no case change, no insertion into the list), and only
// choosing an item from the list (mouse, arrow keys, wheel) counts as a choice. The wheel acts
// only on the box that has the focus, as its arrow keys; over any other box it does nothing. The
// drop-down list opens as wide, and shows as many items, as the window's scene says.

#include <QComboBox>

class QLineEdit;

namespace rivlo::ui {

// The width an edit box of `size` leaves its text, in pixels: its inside less its margins and room
// for the caret after the last character (or it scrolls its text to show it).
int textRoomOf(const QLineEdit& box, QSize size);

class ChoiceBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit ChoiceBox(QWidget* parent = nullptr);

    // Shows a text the program puts in: the item of that text when there is one, else the text
    // alone. Emits nothing of its own; the caller blocks the change signals.
    void showText(const QString& text);

    void showPopup() override;

    // The name assistive technology reads for the box, its edit box and its drop-down list.
    void setReadName(const QString& name);

    // How wide its drop-down list opens, in pixels, and how many items it shows before it scrolls.
    void setListLook(int width, int itemsShown);
    // The width its edit field leaves its text (textRoomOf), and the border of its drop-down list
    // (the popup's frame and the list's), both sides, in pixels.
    int textRoom() const;
    int listBorder() const;

signals:
    // The user chose the item at `index` from the list.
    void itemChosen(int index);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int popupFrame() const;
    // Set while the focus leaves: Qt then matches the typed text against the items and reports
    // an activation, which is typing, not a choice.
    bool m_leaving = false;
    // Whether the drop-down list has been built (on first opening).
    bool m_listBuilt = false;
    QString m_readName;
    int m_listWidth = 0;
};

} // namespace rivlo::ui
