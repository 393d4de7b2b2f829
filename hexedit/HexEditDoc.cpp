#include "hexedit/HexEditDoc.h"

#include "framework/docview/View.h"

IMPLEMENT_DYNCREATE(CHexEditDoc, CQuilvernDoc)

CHexEditDoc::~CHexEditDoc()
{
    // The views must not keep a buffer that goes with this document.
    for (CView* view : m_viewList)
        if (auto* binaryView = dynamic_cast<IBinaryBufferView*>(view))
            binaryView->AttachBuffer(nullptr);
}

void CHexEditDoc::AttachViews()
{
    for (CView* view : m_viewList)
        if (auto* binaryView = dynamic_cast<IBinaryBufferView*>(view))
            binaryView->AttachBuffer(m_pBuffer.get());
}

BOOL CHexEditDoc::OnNewDocument()
{
    if (!CQuilvernDoc::OnNewDocument())
        return FALSE;
    auto buffer = std::make_unique<CBinaryBuffer>();
    if (!buffer->InitEmpty(0))
        return FALSE;
    m_pBuffer = std::move(buffer);
    AttachViews();
    ShowStateIcon();
    return TRUE;
}

BOOL CHexEditDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!CQuilvernDoc::OnOpenDocument(lpszPathName))
        return FALSE;
    auto buffer = std::make_unique<CBinaryBuffer>();
    if (!buffer->LoadFromFile(lpszPathName, TRUE))
        return FALSE;
    m_pBuffer = std::move(buffer);
    AttachViews();
    ShowStateIcon();
    return TRUE;
}

void CHexEditDoc::DeleteContents()
{
    for (CView* view : m_viewList)
        if (auto* binaryView = dynamic_cast<IBinaryBufferView*>(view))
            binaryView->AttachBuffer(nullptr);
    m_pBuffer.reset();
    DeleteRecoveryFile();
}
