/*
 * Runs one session of the parity table against a view and collects what differs as readable lines.
 * Setup steps run first, so that the files are in place when the view starts, then the session's
 * own steps. Steps that prepare or check are handled here, and the others go to the view as
 * events. An expected value is either written in the table or worked out from the layout's rules
 * with the view's own text measure. A difference is recorded and the run goes on, so one run can
 * report several.
 */
#include "parity_view.h"
#include "rivlo/core/path_text.h"
#include "rivlo/ui/form/layout.h"
#include "test_support.h"

#include <sstream>
#include <stdexcept>

namespace rivlo::parity {

namespace {

std::string yesNo(bool value)
{
    return value ? "yes" : "no";
}

// A font's size: "8.25", "7.5".
std::string points(double value)
{
    std::ostringstream out;
    // The stream's default format drops trailing zeros: 8.0 gives "8".
    out << value;
    return out.str();
}

std::string read(const ShownControl& shown, Property property)
{
    switch (property) {
    case Property::Text:
        return shown.text;
    case Property::Enabled:
        return yesNo(shown.enabled);
    case Property::Visible:
        return yesNo(shown.visible);
    case Property::Selection:
        return std::to_string(shown.selection);
    case Property::Value:
        return std::to_string(shown.value);
    case Property::Picture:
        return shown.picture;
    // Each line ends with a newline, the last one too, so a list holding one empty line differs
    // from an empty list.
    case Property::Lines: {
        std::string lines;
        for (const std::string& line : shown.lines) {
            lines += line + "\n";
        }
        return lines;
    }
    case Property::LineCount:
        return std::to_string(shown.lines.size());
    case Property::Font:
        return points(shown.fontPoints);
    case Property::Range:
        return std::to_string(shown.minimum) + ".." + std::to_string(shown.maximum);
    // readLook() answers these two from the dropped list before it calls here.
    case Property::ListWidth:
    case Property::ItemsShown:
        break;
    }
    return {};
}

// What the view shows of `control`'s look, read from the control itself.
std::string readLook(const ParityView& view, std::string_view control, Property property)
{
    // The dropped list's measures are not part of ShownControl, so they take a call of their own.
    if (property == Property::ListWidth || property == Property::ItemsShown) {
        const ShownList list = view.droppedList(control);
        return std::to_string(property == Property::ListWidth ? list.width : list.itemsShown);
    }
    return read(view.shown(control), property);
}

// What the window's rules of look give `control` over the view's measure.
std::string byRule(const ParityView& view, std::string_view control, Property property)
{
    namespace form = ui::form;
    // The control has to be one the layout knows.
    const form::ControlLayout& row = *form::layoutOf(control);
    switch (property) {
    case Property::Font:
        // The fitted size depends on the text shown now, so it is worked out again at each check.
        return points(form::fittedFont(row, view.shown(control).text, view.measure()).points);
    case Property::ListWidth:
        return std::to_string(form::twipsToPixels(form::listWidth(row, view.measure())));
    case Property::ItemsShown:
        return std::to_string(form::itemsShown(row));
    case Property::Range:
        return std::to_string(form::kBarMinimum) + ".." + std::to_string(form::kBarMaximum);
    default:
        break;
    }
    // Not caught in runSession(): a table that asks for a rule where there is none ends the
    // session instead of adding a failure.
    throw std::invalid_argument("no rule of look for that property");
}

// The icon becomes part of the line, so a wrong icon shows up as a difference just as a wrong text
// does.
std::string messageLine(const ShownMessage& message)
{
    switch (message.icon) {
    case editing::MessageIcon::Information:
        return "(i) " + message.text;
    case editing::MessageIcon::Warning:
        return "(!) " + message.text;
    case editing::MessageIcon::None:
        break;
    }
    return message.text;
}

// "{file:NAME}" replaced by the file NAME of the folder as the view shows it.
std::string withPaths(std::string text, const std::filesystem::path& folder, const ParityView& view)
{
    const std::string mark = "{file:";
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        const auto end = text.find('}', at);
        // In "x {file:A.DAT}" the mark is at 2 and the brace at 13, so the name is the 13 - 2 - 6
        // = 5 characters from 8 on, and 12 characters are replaced.
        const std::string name = text.substr(at + mark.size(), end - at - mark.size());
        const std::string path = view.shownFile(folder / core::pathFromUtf8(name));
        text.replace(at, end + 1 - at, path);
        // The search goes on after the inserted path, so nothing inside the path is taken for a
        // mark.
        at += path.size();
    }
    return text;
}

std::string quoted(const std::vector<std::string>& lines)
{
    std::ostringstream out;
    for (const auto& line : lines) {
        // The brackets make empty messages and spaces at the ends visible in the report.
        out << "\n    [" << line << "]";
    }
    return out.str();
}

// What each control on the screen must read, by the layout's names and what the view shows, beside
// what it reads; one line per control that reads otherwise.
std::vector<std::string> readOtherwise(const ParityView& view)
{
    std::vector<std::string> differences;
    const auto shownText = [&view](std::string_view name) { return view.shown(name).text; };
    for (const ui::form::ControlLayout& row : ui::form::windowLayout()) {
        bool onScreen = true;
        // Climbs from the control through its parents until one is hidden or there is no parent
        // left: a control in a hidden frame is off the screen even when it is visible itself.
        for (const auto* at = &row; at != nullptr && onScreen; at = ui::form::layoutOf(at->parent)) {
            // everShown comes first, so the view is not asked about a control that never appears.
            onScreen = at->everShown && view.shown(at->name).visible;
        }
        if (!onScreen) {
            continue;
        }
        const auto laid = ui::form::accessibleOf(row, shownText, view.shown(row.name).picture);
        const std::string expected = readLine({roleOf(row.kind), laid.name, laid.value});
        const std::string read = readLine(view.read(row.name));
        if (read != expected) {
            differences.push_back(std::string(row.name) + ": expected [" + expected + "], read [" + read + "]");
        }
    }
    return differences;
}

} // namespace

std::string roleOf(ui::form::ControlKind kind)
{
    using K = ui::form::ControlKind;
    // There is no default, so a compiler that warns about unhandled enumerators can point at a new
    // kind.
    switch (kind) {
    case K::Frame:
        return "frame";
    case K::Label:
        return "label";
    case K::TextBox:
        return "text box";
    case K::ComboBox:
        return "combo box";
    case K::ListBox:
        return "list";
    case K::ImageBox:
        return "picture";
    case K::Button:
        return "button";
    case K::ProgressBar:
        return "progress bar";
    }
    return {};
}

std::string readLine(const ReadControl& read)
{
    // A control without a value reads "button: Name"; with one, "text box: Name = value".
    return read.role + ": " + read.name + (read.value.empty() ? "" : " = " + read.value);
}

std::string ParityView::shownFile(const std::filesystem::path& file) const
{
    return core::shownPath(file);
}

RunResult runSession(const Session& session, ParityView& view)
{
    // Lives until the function returns, so the files that setup and the program write stay
    // available to every step.
    testing::TempDir folder;
    RunResult result;
    const auto run = [&](const Step& step, std::size_t number) {
        const std::string where = session.name + ", step " + std::to_string(number) + ": ";
        for (const NotIn& notIn : step.notIn) {
            if (notIn.view == view.name()) {
                // The step is neither run nor checked for this view, but its reason is kept, so
                // the gap stays visible in the result.
                result.skipped.push_back(where + notIn.why);
                return;
            }
        }
        const auto fail = [&](const std::string& what, const std::string& expected, const std::string& shown) {
            result.failures.push_back(where + what + ": expected [" + expected + "], shown [" + shown + "]");
        };
        switch (step.what) {
        case Do::NextFile:
            // An empty text prepares no file, which answers the file question with Cancel.
            view.prepareFile(step.text.empty() ? std::nullopt : std::optional{folder / step.text});
            return;
        case Do::ClipboardHolds:
            view.prepareClipboard(step.text);
            return;
        case Do::PutFile:
            // For this step `expected` holds the bytes to write, not something to compare.
            testing::writeBytes(folder / step.text, step.expected);
            return;
        case Do::Expect: {
            const std::string shown = readLook(view, step.control, step.property);
            const std::string expected =
                step.expected == kByRule ? byRule(view, step.control, step.property) : step.expected;
            if (shown != expected) {
                fail(step.control, expected, shown);
            }
            return;
        }
        case Do::ExpectFocus:
            if (view.focused() != step.control) {
                fail("focus", step.control, view.focused());
            }
            return;
        case Do::ExpectMessages: {
            std::vector<std::string> expected;
            for (const std::string& message : step.messages) {
                // The folder is made for each run, so the table can only name its files by mark;
                // the full path is filled in here.
                expected.push_back(withPaths(message, folder.path(), view));
            }
            std::vector<std::string> shown;
            // The headless view keeps its messages from the start on, so a step has to list all of
            // them so far, not just the new ones.
            for (const ShownMessage& message : view.messages()) {
                shown.push_back(messageLine(message));
                // Checked apart because messageLine() leaves the title out.
                if (message.title != editing::kMessageTitle) {
                    fail("message title", std::string(editing::kMessageTitle), message.title);
                }
            }
            if (shown != expected) {
                fail("messages", quoted(expected), quoted(shown));
            }
            return;
        }
        case Do::ExpectFile: {
            // Compared byte for byte, line endings included.
            const std::string bytes = testing::readBytes(folder / step.text);
            if (bytes != step.expected) {
                fail("file " + step.text, step.expected, bytes);
            }
            return;
        }
        case Do::ExpectEnded:
            if (!view.ended()) {
                fail("end", "ended", "running");
            }
            return;
        case Do::ExpectRead: {
            const std::string read = readLine(view.read(step.control));
            if (read != step.expected) {
                fail(step.control + " read", step.expected, read);
            }
            return;
        }
        case Do::ExpectReadAsLaid:
            // One step can add several failures here, one for each control that reads otherwise.
            for (const std::string& difference : readOtherwise(view)) {
                result.failures.push_back(where + difference);
            }
            return;
        default:
            view.send(step);
            return;
        }
    };
    // Counts from 0 and runs on from setup into the steps: after two setup steps, the first step
    // proper is number 2.
    std::size_t number = 0;
    for (const Step& step : session.setup) {
        // The view has not started yet, so setup may only write files and prepare answers; the
        // headless view has no controller to take an event.
        run(step, number++);
    }
    view.start(folder.path(),
               session.fileOnCommandLine ? std::optional{folder / *session.fileOnCommandLine} : std::nullopt);
    for (const Step& step : session.steps) {
        run(step, number++);
    }
    return result;
}

} // namespace rivlo::parity
