// What a screen reader reads of the controls. Each control answers WM_GETOBJECT with the system's
// own accessible object for it (CreateStdAccessibleObject), wrapped so that its role is its kind's,
// its name the one the controller gives (the caption of the label naming it, never a name of the
// layout) and a bar's value the percentage shown beside it. Everything else (states, places,
// children, navigation, default actions) is the system's. The name and value are asked of the
// window each time they are read, so they follow what the window shows; once the window is gone
// the system's answers stand alone. A combo box's edit box and drop-down list read as the box.
//
// The standard way of naming a control by the label placed before it works only in part under
// Wine (edit boxes alone) and never gives a bar the percentage its label shows; annotating the
// controls through IAccPropServices is not implemented there. WM_GETOBJECT is answered by both.

#include "text.h"
#include "view.h"

#include <oleacc.h>
#include <string>
#include <unordered_map>

namespace rivlo::ui::win32 {

namespace {

using form::ControlKind;

constexpr UINT_PTR kReadSubclass = 1;
constexpr UINT_PTR kNamedSubclass = 2;

// The windows of the tools' dialogs named for a screen reader (nameForReaders), with their names
// and roles, while they exist.
struct Named
{
    std::string name;
    LONG role;
};
std::unordered_map<HWND, Named>& namedWindows()
{
    static std::unordered_map<HWND, Named> named;
    return named;
}
// The window property holding the view a control's window belongs to, while it answers.
constexpr wchar_t kViewProperty[] = L"RivloView";

LONG roleOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Frame:
        return ROLE_SYSTEM_GROUPING;
    case ControlKind::Label:
        return ROLE_SYSTEM_STATICTEXT;
    case ControlKind::TextBox:
        return ROLE_SYSTEM_TEXT;
    case ControlKind::ComboBox:
        return ROLE_SYSTEM_COMBOBOX;
    case ControlKind::ListBox:
        return ROLE_SYSTEM_LIST;
    case ControlKind::ImageBox:
        return ROLE_SYSTEM_GRAPHIC;
    case ControlKind::Button:
        return ROLE_SYSTEM_PUSHBUTTON;
    case ControlKind::ProgressBar:
        return ROLE_SYSTEM_PROGRESSBAR;
    }
    return ROLE_SYSTEM_CLIENT;
}

bool isSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

HRESULT textAnswer(const std::string& text, BSTR* out)
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    if (text.empty()) {
        *out = nullptr;
        return S_FALSE;
    }
    const std::wstring wide = toWide(text);
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The system's accessible object of one window, with the role, name and value of the control.
class ControlAccessible final : public IAccessible
{
public:
    ControlAccessible(HWND window, LONG role, IAccessible* standard)
        : m_window(window), m_role(role), m_standard(standard)
    {
    }
    ControlAccessible(const ControlAccessible&) = delete;
    ControlAccessible& operator=(const ControlAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override
    {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The system's further interfaces (its children's enumeration, its window) stand as they are.
        return m_standard->QueryInterface(id, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            m_standard->Release();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return m_standard->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return m_standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return m_standard->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override
    {
        return m_standard->Invoke(member, id, locale, flags, parameters, result, exception, argument);
    }

    // IAccessible: what the control itself reads; its children's are the system's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        const auto read = isSelf(child) ? FrmRivlo::readOf(m_window) : std::nullopt;
        return read ? textAnswer(read->name, name) : m_standard->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        if (isSelf(child) && m_role == ROLE_SYSTEM_PROGRESSBAR) {
            if (const auto read = FrmRivlo::readOf(m_window)) {
                return textAnswer(read->value, value);
            }
        }
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!isSelf(child)) {
            return m_standard->get_accRole(child, role);
        }
        if (role == nullptr) {
            return E_INVALIDARG;
        }
        role->vt = VT_I4;
        role->lVal = m_role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return m_standard->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return m_standard->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return m_standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return m_standard->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return m_standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return m_standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return m_standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return m_standard->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        return m_standard->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override { return m_standard->accSelect(how, child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override
    {
        return m_standard->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return m_standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return m_standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return m_standard->put_accValue(child, value);
    }

private:
    ~ControlAccessible() = default;

    HWND m_window;
    LONG m_role;
    IAccessible* m_standard;
    LONG m_references = 1;
};

LRESULT CALLBACK namedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/, DWORD_PTR /*data*/)
{
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        const auto named = namedWindows().find(window);
        static const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        (void)com;
        IAccessible* standard = nullptr;
        if (named != namedWindows().end() &&
            SUCCEEDED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&standard)))) {
            auto* object = new ControlAccessible(window, named->second.role, standard);
            const LRESULT handed = LresultFromObject(__uuidof(IAccessible), wParam, object);
            object->Release();
            return handed;
        }
    } else if (message == WM_NCDESTROY) {
        namedWindows().erase(window);
        RemoveWindowSubclass(window, &namedProc, kNamedSubclass);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

void nameForReaders(HWND window, std::string name, LONG role)
{
    namedWindows()[window] = {std::move(name), role};
    SetWindowSubclass(window, &namedProc, kNamedSubclass, 0);
}

// Each row's window, and a combo box's edit box and list, answer what a screen reader asks.
void FrmRivlo::makeReadable(HWND window)
{
    SetWindowSubclass(window, &FrmRivlo::readableProc, kReadSubclass, reinterpret_cast<DWORD_PTR>(this));
    SetPropW(window, kViewProperty, this);
    m_readable.push_back(window);
}

// The windows let go of the view before it goes.
void FrmRivlo::forgetReadable()
{
    for (HWND window : m_readable) {
        if (IsWindow(window) != FALSE) {
            RemovePropW(window, kViewProperty);
            RemoveWindowSubclass(window, &FrmRivlo::readableProc, kReadSubclass);
        }
    }
    m_readable.clear();
}

LRESULT CALLBACK FrmRivlo::readableProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                        DWORD_PTR view)
{
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        const auto* self = reinterpret_cast<const FrmRivlo*>(view);
        const auto row = self->rowOf(window);
        // The object is handed over through COM, which the window's thread takes up the first time.
        static const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        (void)com;
        IAccessible* standard = nullptr;
        if (row && SUCCEEDED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                       reinterpret_cast<void**>(&standard)))) {
            const form::ControlLayout& layout = form::windowLayout()[*row];
            // A combo box's edit box and list are read as the box, each in its own role.
            LONG role = roleOf(layout.kind);
            if (layout.kind == ControlKind::ComboBox && !self->isComboBox(window)) {
                const auto edit = self->m_comboEdits.find(GetAncestor(window, GA_PARENT));
                role = edit != self->m_comboEdits.end() && edit->second == window ? ROLE_SYSTEM_TEXT : ROLE_SYSTEM_LIST;
            }
            auto* object = new ControlAccessible(window, role, standard);
            const LRESULT handed = LresultFromObject(__uuidof(IAccessible), wParam, object);
            object->Release();
            return handed;
        }
    } else if (message == WM_NCDESTROY) {
        RemovePropW(window, kViewProperty);
        RemoveWindowSubclass(window, &FrmRivlo::readableProc, kReadSubclass);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// What the window shows for the row `window` belongs to; nullopt once the window is gone.
std::optional<form::Accessible> FrmRivlo::readOf(HWND window)
{
    const auto* self = static_cast<const FrmRivlo*>(GetPropW(window, kViewProperty));
    if (self == nullptr) {
        const auto named = namedWindows().find(window);
        if (named == namedWindows().end()) {
            return std::nullopt;
        }
        return form::Accessible{named->second.name, {}};
    }
    const auto row = self->rowOf(window);
    if (!row || self->m_shown.controls.size() <= *row) {
        return std::nullopt;
    }
    return self->m_shown.controls[*row].read;
}

// A name or value that changed is announced, as the system's controls announce theirs.
void FrmRivlo::announceReading(std::size_t row, const form::Accessible& now, const form::Accessible* before)
{
    if (before == nullptr) {
        return;
    }
    if (before->name != now.name) {
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_rowWindows[row], OBJID_CLIENT, CHILDID_SELF);
    }
    if (before->value != now.value) {
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, m_rowWindows[row], OBJID_CLIENT, CHILDID_SELF);
    }
}

} // namespace rivlo::ui::win32
