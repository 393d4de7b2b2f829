// Dialog data exchange whose prompts come through the language pack. The program's dialogs,
// pages and forms call these from DoDataExchange in place of the framework's DDX_/DDV_
// functions. A bad entry shows its prompt (LocMessageBox) and ends the exchange through
// CDataExchange::Fail (CUserException): the focus goes back to the field, nothing more is
// written back, and UpdateData returns FALSE. User-interface thread only.
#pragma once

#include "core/LocString.h"

class CDataExchange;

// Numbers: into the control the value is written with format (at most 63 characters); out
// of it, at most 63 characters are read and a leading number is taken (text behind it is
// ignored: "12abc" is 12). An empty field leaves the value as it is; a field without a
// leading number, or with one the type cannot hold, shows nIDPrompt and fails.
void LocDDX_TextWithFormat(CDataExchange* pDX, int nIDC, LPCWSTR lpszFormat, UINT nIDPrompt, int& value);
// The same for unsigned values: a minus sign counts as no number.
void LocDDX_TextWithFormat(CDataExchange* pDX, int nIDC, LPCWSTR lpszFormat, UINT nIDPrompt, DWORD& value);

// "%d", prompt 61712 "Enter an integer."; an empty field yields 0.
void LocDDX_TextInt(CDataExchange* pDX, int nIDC, int& value);
// "%lu", prompt 61719 "Enter a positive integer."; an empty field yields 0.
void LocDDX_TextDWord(CDataExchange* pDX, int nIDC, DWORD& value);
// The whole text, both ways.
void LocDDX_TextString(CDataExchange* pDX, int nIDC, CLocString& value);

// Out of the controls only: shows nIDPrompt with its %1 and %2 replaced by the bounds
// (each formatted with lpszFormat, "%I64d" or "%I64u") as a warning, then fails.
void LocDDV_FailMinMax(CDataExchange* pDX, LONGLONG minVal, LONGLONG maxVal, LPCWSTR lpszFormat, UINT nIDPrompt);
// A value outside [minVal, maxVal] read out of the controls: prompt 61714
// "Enter an integer between %1 and %2." and the exchange fails.
void LocDDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void LocDDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
