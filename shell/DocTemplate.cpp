/*
 * Builds a frame around a new empty document with the stored view factory; a failed LoadFrame
 * destroys the frame and yields null.
 */
#include "shell/DocTemplate.h"

#include "shell/AppDoc.h"
#include "shell/AppForm.h"

CAppDocTemplate::CAppDocTemplate(unsigned resourceId, CAppFrameWnd::ViewFactory_t createView)
    : m_nResourceId(resourceId), m_CreateView(std::move(createView))
{
}

std::unique_ptr<CAppFrameWnd> CAppDocTemplate::OpenDocumentFile()
{
    auto frame = std::make_unique<CAppFrameWnd>();
    if (!frame->LoadFrame(std::make_unique<CAppDoc>(), m_CreateView))
        return nullptr;
    frame->InitialUpdateFrame();
    return frame;
}
