#pragma once
// The document of the single-document template. The program never stores or loads one; it exists
// because the frame and the view are made around it.

class CAppDoc
{
public:
    CAppDoc() = default;
    virtual ~CAppDoc() = default;
    CAppDoc(const CAppDoc&) = delete;
    CAppDoc& operator=(const CAppDoc&) = delete;
};
