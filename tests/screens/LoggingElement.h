#pragma once
// An element that writes its behaviour, its drawing and its destruction to a shared log; a hook runs
// inside its behaviour.
#include "elements/Element.h"

#include <functional>
#include <string>
#include <vector>

class LoggingElement : public CElement
{
public:
    LoggingElement(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    ~LoggingElement() override { m_Log.push_back("~" + m_Name); }
    int FrameMove() override
    {
        m_Log.push_back("move " + m_Name);
        if (onMove)
            onMove();
        return 0;
    }
    int Render() override
    {
        m_Log.push_back("draw " + m_Name);
        return 0;
    }
    std::function<void()> onMove;

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};
