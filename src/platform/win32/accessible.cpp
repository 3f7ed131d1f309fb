#include "platform/win32/accessible.h"

#include "platform/win32/system_functions.h"

#include <oleacc.h>
#include <oleidl.h>

#include <new>
#include <optional>

namespace win32 {

namespace {

// MinGW's oleacc import library carries IID_IAccessible as a code stub, which
// the linker may take before libuuid's GUID: the GUID comes from the interface's
// declaration instead.
const IID& iidAccessible() { return __uuidof(IAccessible); }

// From oleaut32, loaded when a client first asks: the strings handed out are
// freed by the client with the system's own allocator.
BSTR allocString(const wchar_t* text, UINT length) {
    static const SystemFunction<BSTR(const OLECHAR*, UINT)> allocate{L"oleaut32.dll", "SysAllocStringLen"};
    return allocate ? allocate(text, length) : nullptr;
}

bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The part a child ID names, or nullptr for none of the window's own parts.
const AccessiblePart* partOf(const AccessibleFacts& facts, const VARIANT& child) {
    if (child.vt != VT_I4 || child.lVal < 1 || static_cast<size_t>(child.lVal) > facts.parts.size()) return nullptr;
    return &facts.parts[static_cast<size_t>(child.lVal) - 1];
}

// Empty text is "none": S_FALSE with no string, as clients expect.
HRESULT textResult(const std::wstring& text, BSTR* out) {
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = allocString(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The system's standard object for the client area knows where the window is,
// its parent, focus and visibility; this one adds what only the control knows
// and hands everything else on.
class ControlAccessible final : public IAccessible, public IOleWindow {
public:
    ControlAccessible(HWND window, DescribeWindow describe, ActOnWindow act, IAccessible* standard)
        : window_(window), describe_(describe), act_(act), standard_(standard) {}
    ControlAccessible(const ControlAccessible&) = delete;
    ControlAccessible& operator=(const ControlAccessible&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == iidAccessible()) {
            *out = static_cast<IAccessible*>(this);
        } else if (iid == IID_IOleWindow) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: clients of Active Accessibility call the interface directly.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IOleWindow: which window the object stands for.
    STDMETHODIMP GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = window_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // What the control knows.
    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
        if (const auto facts = partFacts(child)) {
            if (!name) return E_POINTER;
            return textResult(partOf(*facts, child)->name, name);
        }
        if (!isSelf(child)) return standard_->get_accName(child, name);
        if (!name) return E_POINTER;
        AccessibleFacts facts;
        if (!describe_(window_, facts)) return gone(name);
        return textResult(facts.name, name);
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
        if (!isSelf(child)) return standard_->get_accValue(child, value);
        if (!value) return E_POINTER;
        AccessibleFacts facts;
        if (!describe_(window_, facts)) return gone(value);
        if (facts.nameOnly) return standard_->get_accValue(child, value);
        return textResult(facts.value, value);
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* description) override {
        if (!isSelf(child)) return standard_->get_accDescription(child, description);
        if (!description) return E_POINTER;
        AccessibleFacts facts;
        if (!describe_(window_, facts)) return gone(description);
        if (facts.nameOnly) return standard_->get_accDescription(child, description);
        return textResult(facts.description, description);
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!isSelf(child)) return standard_->get_accDefaultAction(child, action);
        if (!action) return E_POINTER;
        AccessibleFacts facts;
        if (!describe_(window_, facts)) return gone(action);
        if (facts.nameOnly) return standard_->get_accDefaultAction(child, action);
        return textResult(facts.defaultAction, action);
    }
    // The action runs later, on the control's own thread: a client waits for
    // this call, and the action may show a window of its own.
    STDMETHODIMP accDoDefaultAction(VARIANT child) override {
        if (!isSelf(child)) return standard_->accDoDefaultAction(child);
        AccessibleFacts facts;
        if (!describe_(window_, facts)) return E_FAIL;
        if (facts.nameOnly) return standard_->accDoDefaultAction(child);
        if (facts.defaultAction.empty()) return DISP_E_MEMBERNOTFOUND;
        return act_(window_) ? S_OK : E_FAIL;
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
        if (const auto facts = partFacts(child)) {
            if (!role) return E_POINTER;
            role->vt = VT_I4;
            role->lVal = partOf(*facts, child)->role;
            return S_OK;
        }
        if (!isSelf(child)) return standard_->get_accRole(child, role);
        if (!role) return E_POINTER;
        *role = VARIANT{}; // VT_EMPTY, as VariantInit leaves it
        AccessibleFacts facts;
        if (!describe_(window_, facts)) return E_FAIL;
        if (facts.nameOnly) return standard_->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = facts.role;
        return S_OK;
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
        if (const auto facts = partFacts(child)) {
            if (!state) return E_POINTER;
            state->vt = VT_I4;
            state->lVal = partOf(*facts, child)->states | STATE_SYSTEM_READONLY;
            return S_OK;
        }
        HRESULT hr = standard_->get_accState(child, state);
        if (!isSelf(child) || FAILED(hr)) return hr;
        AccessibleFacts facts;
        if (!describe_(window_, facts)) return E_FAIL;
        if (state->vt == VT_I4) state->lVal |= facts.states;
        return hr;
    }

    // Everything else is the window's, as the standard object knows it.
    STDMETHODIMP get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    STDMETHODIMP get_accChildCount(LONG* count) override {
        AccessibleFacts facts;
        if (count && describe_(window_, facts) && !facts.parts.empty()) {
            *count = static_cast<LONG>(facts.parts.size());
            return S_OK;
        }
        return standard_->get_accChildCount(count);
    }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** out) override {
        // A part is a simple element: its facts come from this object.
        if (partFacts(child)) {
            if (!out) return E_POINTER;
            *out = nullptr;
            return S_FALSE;
        }
        return standard_->get_accChild(child, out);
    }
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* out) override { return standard_->get_accHelp(child, out); }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return standard_->get_accKeyboardShortcut(child, out);
    }
    STDMETHODIMP get_accFocus(VARIANT* out) override { return standard_->get_accFocus(out); }
    STDMETHODIMP get_accSelection(VARIANT* out) override { return standard_->get_accSelection(out); }
    STDMETHODIMP accSelect(LONG flags, VARIANT child) override { return standard_->accSelect(flags, child); }
    STDMETHODIMP accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
        if (const auto facts = partFacts(child)) {
            if (!left || !top || !width || !height) return E_POINTER;
            const RECT& r = partOf(*facts, child)->place;
            POINT origin{r.left, r.top};
            ClientToScreen(window_, &origin);
            *left = origin.x;
            *top = origin.y;
            *width = r.right - r.left;
            *height = r.bottom - r.top;
            return S_OK;
        }
        return standard_->accLocation(left, top, width, height, child);
    }
    STDMETHODIMP accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    STDMETHODIMP accHitTest(LONG x, LONG y, VARIANT* out) override {
        // A screen reader's mouse tracking finds a part where it is drawn: the
        // last drawn at the point, as it lies above the earlier ones.
        AccessibleFacts facts;
        if (out && describe_(window_, facts) && !facts.parts.empty()) {
            POINT p{x, y};
            ScreenToClient(window_, &p);
            for (std::size_t i = facts.parts.size(); i-- > 0;) {
                if (!PtInRect(&facts.parts[i].place, p)) continue;
                *out = VARIANT{}; // as VariantInit leaves it, without importing oleaut32
                out->vt = VT_I4;
                out->lVal = static_cast<LONG>(i + 1);
                return S_OK;
            }
        }
        return standard_->accHitTest(x, y, out);
    }
    STDMETHODIMP put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
    STDMETHODIMP put_accValue(VARIANT child, BSTR value) override { return standard_->put_accValue(child, value); }

private:
    ~ControlAccessible() { standard_->Release(); }

    // The window's facts when the child ID names one of its own parts.
    std::optional<AccessibleFacts> partFacts(const VARIANT& child) const {
        if (child.vt != VT_I4 || child.lVal < 1) return std::nullopt;
        AccessibleFacts facts;
        if (!describe_(window_, facts) || !partOf(facts, child)) return std::nullopt;
        return facts;
    }

    // A client's reference outlived the window: nothing more to say.
    static HRESULT gone(BSTR* out) {
        *out = nullptr;
        return E_FAIL;
    }

    HWND window_;
    DescribeWindow describe_;
    ActOnWindow act_;
    IAccessible* standard_;
    LONG references_ = 1;
};

} // namespace

bool answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, DescribeWindow describe, ActOnWindow act,
                     LRESULT& result) {
    // The object ID arrives as a 32-bit value, which a 64-bit lParam may not sign-extend.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return false;
    // oleacc is loaded at the first question a client asks; without it the
    // system answers for the window as for any other.
    static const SystemFunction<HRESULT(HWND, LONG, REFIID, void**)> createStandard{L"oleacc.dll",
                                                                                  "CreateStdAccessibleObject"};
    static const SystemFunction<LRESULT(REFIID, WPARAM, LPUNKNOWN)> resultFromObject{L"oleacc.dll",
                                                                                   "LresultFromObject"};
    if (!createStandard || !resultFromObject) return false;
    IAccessible* standard = nullptr;
    if (FAILED(createStandard(window, OBJID_CLIENT, iidAccessible(), reinterpret_cast<void**>(&standard))))
        return false;
    auto* object = new (std::nothrow) ControlAccessible(window, describe, act, standard);
    if (!object) {
        standard->Release();
        return false;
    }
    // The result holds its own reference until the client takes the object.
    result = resultFromObject(iidAccessible(), wParam, static_cast<IAccessible*>(object));
    object->Release();
    return true;
}

void announceValueChange(HWND window) { NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF); }

void announceNameChange(HWND window) { NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, CHILDID_SELF); }

void announceStateChange(HWND window) { NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, CHILDID_SELF); }

void announceNameChange(HWND window, LONG child) { NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, child); }

void announceCaretMove(HWND window) { NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, window, OBJID_CARET, CHILDID_SELF); }

} // namespace win32
