/*
 * Each call on the view becomes one compact JSON object, written as a line to a Python child
 * process, and the single line that comes back is turned into the suite's own types. The process
 * is shared through BrowserDriver::shared() and is started by the first request, or by the next
 * one once it has stopped. The view caches nothing it has read, so each reading asks the driver
 * again. A hung process, an unreadable line or an answer without "ok" comes out of request() as an
 * exception, and the callers convert the value without checks of their own.
 */
#include "web_view.h"

#include "rivlo/core/path_text.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <map>
#include <stdexcept>

#ifndef RIVLO_WEB_DRIVER
#error "RIVLO_WEB_DRIVER names the driver program"
#endif
#ifndef RIVLO_PYTHON
// Without a definition from the build, the interpreter is looked up on the PATH.
#define RIVLO_PYTHON "python3"
#endif

namespace rivlo::parity {

namespace {

using ui::form::Key;

// A driver that gives no answer in this time has hung: its browser is stopped with it.
constexpr int kAnswerMilliseconds = 120'000;

QString qs(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString path(const std::filesystem::path& file)
{
    return qs(core::utf8FromPath(file));
}

std::string str(const QJsonValue& value)
{
    // toString() converts nothing: a number, a null or a missing member gives an empty string.
    // What is read through here must therefore arrive as a JSON string.
    return value.toString().toStdString();
}

QString keyName(Key key)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators points here
    // when Key gains a value.
    switch (key) {
    case Key::C:
        return "C";
    case Key::V:
        return "V";
    case Key::Y:
        return "Y";
    case Key::Z:
        return "Z";
    case Key::Up:
        return "Up";
    case Key::Down:
        return "Down";
    case Key::A:
        return "A";
    case Key::X:
        return "X";
    case Key::Insert:
        return "Insert";
    case Key::Delete:
        return "Delete";
    case Key::Tab:
        return "Tab";
    case Key::Enter:
        return "Enter";
    case Key::Escape:
        return "Escape";
    case Key::Left:
        return "Left";
    case Key::Right:
        return "Right";
    case Key::Home:
        return "Home";
    case Key::End:
        return "End";
    case Key::PageUp:
        return "PageUp";
    case Key::PageDown:
        return "PageDown";
    }
    // Reached only by a value outside the enumerators above; the key name is then empty.
    return {};
}

QString eventName(Do what)
{
    switch (what) {
    case Do::Key:
        return "Key";
    case Do::AccessKey:
        return "AccessKey";
    case Do::Type:
        return "Type";
    case Do::Retype:
        return "Retype";
    case Do::Click:
        return "Click";
    case Do::MouseFocus:
        return "MouseFocus";
    case Do::ChooseItem:
        return "ChooseItem";
    case Do::ClickLine:
        return "ClickLine";
    case Do::Wheel:
        return "Wheel";
    case Do::Drop:
        return "Drop";
    case Do::Close:
        return "Close";
    // The other values of Do end in the throw below. send() asks for the name while it builds the
    // step, so nothing has been written to the driver by then.
    default:
        break;
    }
    throw std::invalid_argument("not an event");
}

// An unknown word reads as None, and so does an empty or missing one.
editing::MessageIcon iconOf(const QString& icon)
{
    if (icon == "information") {
        return editing::MessageIcon::Information;
    }
    if (icon == "warning") {
        return editing::MessageIcon::Warning;
    }
    return editing::MessageIcon::None;
}

} // namespace

BrowserDriver& BrowserDriver::shared()
{
    // Built on the first call and destroyed at program exit, where the destructor stops the
    // process.
    static BrowserDriver driver;
    return driver;
}

// Defined here and not in the header, because the unique_ptr needs the complete QProcess, which
// the header only declares.
BrowserDriver::BrowserDriver() = default;

BrowserDriver::~BrowserDriver()
{
    if (m_process && m_process->state() == QProcess::Running) {
        // The driver is asked to stop, and its input is closed so that a read on it ends too. It
        // has 30 seconds to shut down before it is killed.
        m_process->write("{\"do\":\"stop\"}\n");
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(30'000)) {
            m_process->kill();
            // kill() returns at once; the wait makes sure the process has ended before its
            // QProcess is destroyed.
            m_process->waitForFinished();
        }
    }
}

void BrowserDriver::startProcess()
{
    // Replaces the object of a process that has stopped. The new process knows nothing of the old
    // one's page, so a view needs another start before it is used again.
    m_process = std::make_unique<QProcess>();
    // The driver's own complaints (a missing browser) go where the test's output goes.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Both macros must be string literals, as QStringLiteral demands. Program and argument go
    // separately, so a space in the driver's path needs no quoting.
    m_process->start(QStringLiteral(RIVLO_PYTHON), {QStringLiteral(RIVLO_WEB_DRIVER)});
    // start() returns before the outcome is known; a missing interpreter shows up here.
    if (!m_process->waitForStarted()) {
        throw std::runtime_error("the browser driver did not start: " + m_process->errorString().toStdString());
    }
}

QJsonValue BrowserDriver::request(const QJsonObject& request)
{
    // Also true after a timeout has killed the process: the next request begins with a new one,
    // and one hung session does not fail those after it.
    if (!m_process || m_process->state() != QProcess::Running) {
        startProcess();
    }
    // Compact JSON holds no raw line break, since one inside a string is escaped, so the newline
    // added here is the end of the request. write() only queues the bytes; the wait below also
    // sends them out, as no event loop runs here.
    m_process->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    // An answer can arrive in pieces, so the loop runs until a whole line is there. Each piece
    // starts the time limit afresh: it bounds the silence, not the whole answer. The wait also
    // returns false when the process ends, so a driver that dies is reported without the full
    // delay.
    while (!m_process->canReadLine()) {
        if (!m_process->waitForReadyRead(kAnswerMilliseconds)) {
            m_process->kill();
            m_process->waitForFinished();
            throw std::runtime_error("the browser driver gave no answer to " +
                                     QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString());
        }
    }
    // Answers carry no number that ties them to a request. The pairing rests on exactly one line
    // for each request: a second line would be taken as the answer to the next one.
    const QByteArray line = m_process->readLine();
    QJsonParseError error{};
    const QJsonObject answer = QJsonDocument::fromJson(line, &error).object();
    // Valid JSON that is not an object passes this test as an empty object and fails the "ok" test
    // below.
    if (error.error != QJsonParseError::NoError) {
        throw std::runtime_error("the browser driver answered " + line.toStdString());
    }
    if (!answer.value("ok").toBool()) {
        throw std::runtime_error("the browser driver failed " + request.value("do").toString().toStdString() + ": " +
                                 str(answer.value("error")));
    }
    // Undefined when the answer has no value; toInt(), toArray() and the like then give their
    // defaults.
    return answer.value("value");
}

// m_driver is declared before m_measure in the class, and must stay so: the initializer of
// m_measure uses the reference bound here.
WebView::WebView() : m_driver(BrowserDriver::shared()) {}

void WebView::start(const std::filesystem::path& teamFolder, const std::optional<std::filesystem::path>& /*file*/)
{
    // The page's address names no file, and nothing from outside may name a path to it: a session
    // that starts with a file skips its steps here, and says why.
    m_driver.request({{"do", "start"}, {"folder", path(teamFolder)}});
}

void WebView::start(const std::filesystem::path& teamFolder, int width, int height)
{
    m_driver.request({{"do", "start"}, {"folder", path(teamFolder)}, {"width", width}, {"height", height}});
}

QJsonArray WebView::messageBoxes() const
{
    return m_driver.request({{"do", "messages"}}).toArray();
}

void WebView::send(const Step& event)
{
    // Every step carries these four members, whether its event uses them or not; the key and its
    // modifiers are added for a key press alone.
    QJsonObject step{{"what", eventName(event.what)},
                     {"control", qs(event.control)},
                     {"text", qs(event.text)},
                     {"number", event.number}};
    if (event.what == Do::Key) {
        step.insert("key", keyName(event.key));
        step.insert("modifiers", QJsonObject{{"ctrl", event.modifiers.ctrl},
                                             {"shift", event.modifiers.shift},
                                             {"alt", event.modifiers.alt}});
    }
    m_driver.request({{"do", "send"}, {"step", step}});
}

void WebView::prepareFile(const std::optional<std::filesystem::path>& file)
{
    // No file is sent as a JSON null, which the driver can tell from an empty path.
    m_driver.request({{"do", "prepareFile"}, {"path", file ? QJsonValue(path(*file)) : QJsonValue()}});
}

void WebView::prepareClipboard(const std::string& text)
{
    m_driver.request({{"do", "prepareClipboard"}, {"text", qs(text)}});
}

ShownControl WebView::shown(std::string_view control) const
{
    const QJsonObject value = m_driver.request({{"do", "shown"}, {"control", qs(control)}}).toObject();
    ShownControl shown;
    shown.text = str(value.value("text"));
    shown.enabled = value.value("enabled").toBool();
    shown.visible = value.value("visible").toBool();
    // With no selection in the answer this is -1, the number the Windows list messages give when
    // nothing is selected. The other numbers fall back to 0.
    shown.selection = value.value("selection").toInt(-1);
    shown.value = value.value("value").toInt();
    shown.picture = str(value.value("picture"));
    for (const QJsonValue line : value.value("lines").toArray()) {
        shown.lines.push_back(str(line));
    }
    shown.fontPoints = value.value("fontPoints").toDouble();
    shown.minimum = value.value("minimum").toInt();
    shown.maximum = value.value("maximum").toInt();
    return shown;
}

ShownList WebView::droppedList(std::string_view control) const
{
    const QJsonObject value = m_driver.request({{"do", "droppedList"}, {"control", qs(control)}}).toObject();
    return {value.value("width").toInt(), value.value("itemsShown").toInt()};
}

int WebView::PageFonts::widthInTwips(std::string_view text, const ui::form::Font& font) const
{
    // Each measurement is a round trip to the driver. The answer must be a whole number, because
    // toInt() turns 12.5 into 0 and does not round it.
    return m_driver
        .request({{"do", "measureText"},
                  {"text", qs(text)},
                  {"points", font.points},
                  {"bold", font.bold},
                  {"italic", font.italic}})
        .toInt();
}

ui::form::ControlChrome WebView::PageFonts::chrome() const
{
    const QJsonArray parts = m_driver.request({{"do", "chrome"}}).toArray();
    // The four parts are matched by position, so the driver's order must be the order of the
    // fields in ControlChrome. A part missing at the end reads as 0.
    return {parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).toInt()};
}

// What a screen reader is told, from Chromium's accessibility tree: the role in words, the name and
// a bar's value text. A combo box's list must read the box's name, its drop-down button "Apri
// l'elenco di" and the box's name.
ReadControl WebView::read(std::string_view control) const
{
    const QJsonObject node = m_driver.request({{"do", "read"}, {"control", qs(control)}}).toObject();
    // Several Chromium roles share one word, and the words are those the Windows view uses for its
    // own roles, so one expected text serves both. A role not listed keeps its Chromium name in
    // the result, where a failed comparison shows it.
    static const std::map<QString, std::string> kRoles{{"group", "frame"},        {"generic", "label"},
                                                       {"StaticText", "label"},   {"textbox", "text box"},
                                                       {"combobox", "combo box"}, {"listbox", "list"},
                                                       {"image", "picture"},      {"img", "picture"},
                                                       {"button", "button"},      {"progressbar", "progress bar"}};
    const QString role = node.value("role").toString();
    const auto word = kRoles.find(role);
    ReadControl read{
        word != kRoles.end() ? word->second : "Chromium role " + role.toStdString(), str(node.value("name")), {}};
    if (role == "progressbar") {
        // The value text a screen reader speaks. Where the protocol leaves it out (Chromium's gives
        // none), a value on a scale of a hundred is spoken as that percentage.
        read.value = str(node.value("valueText"));
        // A value of "40" with a maximum of 100 is read as "40 %". With another maximum the value
        // stays empty, since the bare number is not a percentage.
        if (read.value.empty() && node.value("valueMax").toDouble() == 100 && !str(node.value("value")).empty()) {
            read.value = str(node.value("value")) + " %";
        }
    }
    if (role == "combobox") {
        // The list is read while it is open; closed, it is left out of the tree.
        const QJsonValue listNode = node.value("list");
        // Without a list node the box's own name stands in for the list's, so a closed list is not
        // reported as a mismatch.
        const std::string list = listNode.isObject() ? str(listNode.toObject().value("name")) : read.name;
        const std::string drop = str(node.value("drop").toObject().value("name"));
        if (list != read.name) {
            read.name += " (its list: " + list + ")";
        }
        if (drop != "Apri l'elenco di " + read.name) {
            read.name += " (its button: " + drop + ")";
        }
    }
    return read;
}

std::string WebView::focused() const
{
    return str(m_driver.request({{"do", "focus"}}));
}

std::vector<ShownMessage> WebView::messages() const
{
    std::vector<ShownMessage> shown;
    for (const QJsonValue message : m_driver.request({{"do", "messages"}}).toArray()) {
        const QJsonObject box = message.toObject();
        shown.push_back({str(box.value("text")), iconOf(box.value("icon").toString()), str(box.value("title"))});
    }
    return shown;
}

std::string WebView::shownFile(const std::filesystem::path& file) const
{
    // A file "uno.txt" in any folder gives "uno.txt".
    return core::utf8FromPath(file.filename());
}

bool WebView::ended() const
{
    return m_driver.request({{"do", "ended"}}).toBool();
}

QJsonValue WebView::script(const QString& source, const QJsonArray& args) const
{
    // The value comes back with its JSON type untouched, for the caller to convert.
    return m_driver.request({{"do", "script"}, {"source", source}, {"args", args}});
}

void WebView::keysAlone(const QJsonArray& keys)
{
    m_driver.request({{"do", "keys"}, {"keys", keys}});
}

void WebView::reload()
{
    m_driver.request({{"do", "reload"}});
}

void WebView::screenshot(const std::filesystem::path& png) const
{
    // The path is used in another process: a relative one counts from the working directory the
    // driver took over from this program when it started.
    m_driver.request({{"do", "screenshot"}, {"path", path(png)}});
}

} // namespace rivlo::parity
