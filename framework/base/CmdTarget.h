// CCmdTarget and message maps: every object that receives commands (windows, the
// application, documents) keeps a static table of (message, code, id range) -> member function,
// chained to its base class's table. OnCmdMsg looks a command up in that chain; window
// classes add routing to other targets by overriding OnCmdMsg.
//
// A map entry stores the member function as a generic pointer plus a small dispatcher that
// knows its real signature. The entry macros check the handler's signature at compile time.
// Maps are built on first use (thread-safe static initialisation) and never change.
#pragma once

#include "framework/base/Object.h"

#include <commctrl.h>

class CCmdTarget;
class CCmdUI;

typedef void (CCmdTarget::*AFX_PMSG)();

// What a dispatcher receives: the window message's parameters, or a command's id and extra.
struct AFX_DISPATCH_ARGS
{
    UINT nID;
    WPARAM wParam;
    LPARAM lParam;
    void* pExtra;
};
// Calls the handler; the return value says whether the message counts as handled (the _EX
// handlers may decline). *pResult is the message's result.
typedef BOOL (*AFX_DISPATCH)(CCmdTarget* target, AFX_PMSG pfn, const AFX_DISPATCH_ARGS& args, LRESULT* pResult);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;          // window message, WM_COMMAND, WM_NOTIFY or a reflected message
    UINT nCode;             // notification or command code (CN_COMMAND, CN_UPDATE_COMMAND_UI, BN_...)
    UINT nID;               // first control or command id
    UINT nLastID;           // last id of a range (== nID for one id)
    const UINT* pnRegistered; // for ON_REGISTERED_MESSAGE: the registered message number
    AFX_PMSG pfn;
    AFX_DISPATCH pfnDispatch; // nullptr ends the table
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Command codes passed to OnCmdMsg besides control notification codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
// Reflected messages: a parent hands a control's notification back to the control as
// WM_REFLECT_BASE + message.
#define WM_REFLECT_BASE 0xBC00
// WM_CTLCOLORxxx arrive as this one pseudo message (the kind in the handler's nCtlColor).
#define WM_CTLCOLOR 0x0019

// Filled by OnCmdMsg when it is only asked whether a handler exists.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// The extra of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Looks nID/nCode up in this object's map chain and calls the handler. With pHandlerInfo
    // it only reports whether a handler exists (nothing is called). nCode is CN_COMMAND,
    // CN_UPDATE_COMMAND_UI (pExtra = CCmdUI*), a control notification code, or
    // MAKELONG(code, WM_NOTIFY) (pExtra = AFX_NOTIFY*).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor for the length of a command.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }

    // The first entry of the map chain that matches (nullptr when none).
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID);
};

// How many BeginWaitCursor calls are not yet ended (windows show the wait cursor meanwhile).
int AfxGetWaitCursorCount();

// Converts a handler with a known signature to the generic pointer; it does not compile
// when the handler's signature differs.
template <typename Sig>
struct AfxHandler;
template <typename R, typename... A>
struct AfxHandler<R(A...)>
{
    template <typename C>
    static AFX_PMSG Cast(R (C::*pfn)(A...))
    {
        return reinterpret_cast<AFX_PMSG>(static_cast<R (CCmdTarget::*)(A...)>(pfn));
    }
    static R Call(CCmdTarget* target, AFX_PMSG pfn, A... args)
    {
        return (target->*reinterpret_cast<R (CCmdTarget::*)(A...)>(pfn))(args...);
    }
};

// Dispatchers of the command-like entries.
namespace AfxDispatch
{
BOOL Command(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);      // void()
BOOL CommandEx(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);    // BOOL(UINT)
BOOL CommandRange(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*); // void(UINT)
BOOL UpdateUI(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);     // void(CCmdUI*)
BOOL Notify(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);       // void(NMHDR*, LRESULT*)
BOOL NotifyRange(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);  // void(UINT, NMHDR*, LRESULT*)
BOOL NotifyEx(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);     // BOOL(UINT, NMHDR*, LRESULT*)
BOOL NotifyReflectEx(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*); // BOOL(NMHDR*, LRESULT*)
BOOL ControlReflectEx(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*); // BOOL()
BOOL Message(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);      // LRESULT(WPARAM, LPARAM)
}

#define DECLARE_MESSAGE_MAP()                                                      \
protected:                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                  \
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); } \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()            \
    {                                                          \
        typedef theClass ThisClass;                            \
        typedef baseClass TheBaseClass;                        \
        (void)sizeof(ThisClass);                               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                           \
    {0, 0, 0, 0, nullptr, nullptr, nullptr}};                                       \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap;                                                         \
    }

#define QV_ENTRY(msg, code, id, lastId, sig, fn, dispatch) \
    {(UINT)(msg), (UINT)(code), (UINT)(id), (UINT)(lastId), nullptr, AfxHandler<sig>::Cast(&ThisClass::fn), dispatch},

// --- commands
#define ON_COMMAND(id, fn) QV_ENTRY(WM_COMMAND, CN_COMMAND, id, id, void(), fn, AfxDispatch::Command)
#define ON_COMMAND_EX(id, fn) QV_ENTRY(WM_COMMAND, CN_COMMAND, id, id, BOOL(UINT), fn, AfxDispatch::CommandEx)
#define ON_COMMAND_RANGE(id, idLast, fn) QV_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, void(UINT), fn, AfxDispatch::CommandRange)
#define ON_COMMAND_EX_RANGE(id, idLast, fn) QV_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, BOOL(UINT), fn, AfxDispatch::CommandEx)
#define ON_UPDATE_COMMAND_UI(id, fn) QV_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, void(CCmdUI*), fn, AfxDispatch::UpdateUI)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) QV_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, void(CCmdUI*), fn, AfxDispatch::UpdateUI)
// --- control notifications through WM_COMMAND
#define ON_CONTROL(code, id, fn) QV_ENTRY(WM_COMMAND, code, id, id, void(), fn, AfxDispatch::Command)
#define ON_CONTROL_RANGE(code, id, idLast, fn) QV_ENTRY(WM_COMMAND, code, id, idLast, void(UINT), fn, AfxDispatch::CommandRange)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
// --- WM_NOTIFY
#define ON_NOTIFY(code, id, fn) QV_ENTRY(WM_NOTIFY, code, id, id, void(NMHDR*, LRESULT*), fn, AfxDispatch::Notify)
#define ON_NOTIFY_RANGE(code, id, idLast, fn) QV_ENTRY(WM_NOTIFY, code, id, idLast, void(UINT, NMHDR*, LRESULT*), fn, AfxDispatch::NotifyRange)
#define ON_NOTIFY_EX(code, id, fn) QV_ENTRY(WM_NOTIFY, code, id, id, BOOL(UINT, NMHDR*, LRESULT*), fn, AfxDispatch::NotifyEx)
#define ON_NOTIFY_EX_RANGE(code, id, idLast, fn) QV_ENTRY(WM_NOTIFY, code, id, idLast, BOOL(UINT, NMHDR*, LRESULT*), fn, AfxDispatch::NotifyEx)
// --- notifications reflected back to the control that sent them
#define ON_NOTIFY_REFLECT(code, fn) QV_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, void(NMHDR*, LRESULT*), fn, AfxDispatch::Notify)
#define ON_NOTIFY_REFLECT_EX(code, fn) QV_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, BOOL(NMHDR*, LRESULT*), fn, AfxDispatch::NotifyReflectEx)
#define ON_CONTROL_REFLECT(code, fn) QV_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, void(), fn, AfxDispatch::Command)
#define ON_CONTROL_REFLECT_EX(code, fn) QV_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, BOOL(), fn, AfxDispatch::ControlReflectEx)
// --- plain and registered messages
#define ON_MESSAGE(msg, fn) QV_ENTRY(msg, 0, 0, 0, LRESULT(WPARAM, LPARAM), fn, AfxDispatch::Message)
#define ON_REGISTERED_MESSAGE(nMessageVariable, fn) \
    {0xC000, 0, 0, 0, &nMessageVariable, AfxHandler<LRESULT(WPARAM, LPARAM)>::Cast(&ThisClass::fn), AfxDispatch::Message},
