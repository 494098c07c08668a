#pragma once
// The single-document template: it ties the document, the frame and the view together and makes the
// three when the program opens its (never stored) document.
#include "shell/AppFrameWnd.h"

#include <memory>

class CAppDocTemplate
{
public:
    CAppDocTemplate(unsigned resourceId, CAppFrameWnd::ViewFactory_t createView);

    // Makes the document, the frame and its view, runs the view's initial update and shows the frame.
    // Null when the frame cannot be made.
    std::unique_ptr<CAppFrameWnd> OpenDocumentFile();

    unsigned GetResourceId() const { return m_nResourceId; }

private:
    unsigned m_nResourceId;
    CAppFrameWnd::ViewFactory_t m_CreateView;
};
