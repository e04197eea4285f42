#pragma once

// A second floor of the window's start-up benchmark: every control of frmRivlo's layout built by
// Qt the plain way, with nothing of the window's own: a QGroupBox, QLabel, QLineEdit, editable
// QComboBox with its items, QListWidget, QPushButton or QProgressBar at its place, with its font
// and its colours straight from the layout table, and shown, enabled and captioned as the
// controller's first scene has it, so that it draws what the window draws at start. What the
// window costs beside it is what its own code adds to the controls it has to have.

#include "rivlo/ui/form/controller.h"
#include "rivlo/ui/form/layout.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace rivlo::bench {

inline QFont plainFont(const ui::form::Font& look)
{
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(look.points);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    return font;
}

class PlainMeasure final : public ui::form::TextMeasure
{
public:
    int widthInTwips(std::string_view text, const ui::form::Font& font) const override
    {
        return QFontMetrics(plainFont(font))
                   .horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) *
               ui::form::kTwipsPerInch / 96;
    }
};

// The controller's first scene: what the window shows at start.
inline ui::form::Scene startScene()
{
    const PlainMeasure measure;
    ui::form::Controller controller(std::filesystem::path(QFile::encodeName(QDir::tempPath()).toStdString()), measure);
    for (ui::form::Output& output : controller.start()) {
        if (auto* scene = std::get_if<ui::form::Scene>(&output)) {
            return std::move(*scene);
        }
    }
    return {};
}

inline std::unique_ptr<QWidget> makePlainForm()
{
    namespace form = ui::form;
    const auto text = [](std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); };
    const form::Scene start = startScene();
    const auto colour = [](const form::Colour& c) { return QColor(c.rgb.red, c.rgb.green, c.rgb.blue); };

    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(text(form::kWindowCaption));
    window->setFont(plainFont(form::kWindowFont));
    window->setFixedSize(form::twipsToPixels(form::kClientWidthTwips), form::twipsToPixels(form::kClientHeightTwips));

    std::unordered_map<std::string_view, QWidget*> built;
    for (std::size_t index = 0; index < form::windowLayout().size(); ++index) {
        const form::ControlLayout& row = form::windowLayout()[index];
        const form::ControlScene shown = index < start.controls.size() ? start.controls[index] : form::ControlScene{};
        QWidget* parent = row.parent.empty() ? window.get() : built.at(row.parent);
        const QString caption = text(shown.text);
        QWidget* widget = nullptr;
        switch (row.kind) {
        case form::ControlKind::Frame:
            widget = new QGroupBox(caption, parent);
            break;
        case form::ControlKind::Label:
        case form::ControlKind::ImageBox:
            widget = new QLabel(caption, parent);
            break;
        case form::ControlKind::TextBox:
            widget = new QLineEdit(caption, parent);
            break;
        case form::ControlKind::ComboBox: {
            auto* box = new QComboBox(parent);
            box->setEditable(true);
            for (const std::string_view item : row.items) {
                box->addItem(text(item));
            }
            box->setCurrentIndex(-1);
            widget = box;
            break;
        }
        case form::ControlKind::ListBox:
            widget = new QListWidget(parent);
            break;
        case form::ControlKind::Button:
            widget = new QPushButton(caption, parent);
            break;
        case form::ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            bar->setRange(form::kBarMinimum, form::kBarMaximum);
            bar->setTextVisible(false);
            widget = bar;
            break;
        }
        }
        widget->setGeometry(form::twipsToPixels(row.place.left), form::twipsToPixels(row.place.top),
                            form::twipsToPixels(row.place.width), form::twipsToPixels(row.place.height));
        if (row.look.font != form::kWindowFont) {
            widget->setFont(plainFont(row.look.font));
        }
        QPalette palette = widget->palette();
        if (row.look.background.source == form::ColourSource::Given) {
            palette.setColor(QPalette::Window, colour(row.look.background));
            palette.setColor(QPalette::Base, colour(row.look.background));
            widget->setAutoFillBackground(row.kind == form::ControlKind::Label);
        }
        if (row.look.text.source == form::ColourSource::Given) {
            palette.setColor(QPalette::WindowText, colour(row.look.text));
            palette.setColor(QPalette::Text, colour(row.look.text));
        }
        widget->setPalette(palette);
        widget->setEnabled(shown.enabled);
        widget->setVisible(row.everShown && shown.visible);
        built.emplace(row.name, widget);
    }
    return window;
}

} // namespace rivlo::bench
