#pragma once

// A text sink for tests: keeps the whole text, each message as it came and
// its format, so a test can check a listing line by line or a reply whole.

#include "engine/core/TextOutDevice.h"

#include <string>
#include <vector>

class CTextOutCapture : public CTextOutDevice
{
public:
    void Serialize(FORMAT eFormat, const char* pszText) override
    {
        m_sText += pszText;
        m_asMessages.push_back(pszText);
        m_aeFormats.push_back(eFormat);
    }
    const std::string& Joined() const { return m_sText; }
    // Everything so far, leaving the sink empty.
    std::string Take()
    {
        std::string s;
        s.swap(m_sText);
        m_asMessages.clear();
        m_aeFormats.clear();
        return s;
    }

    std::string m_sText;
    std::vector<std::string> m_asMessages;
    std::vector<FORMAT> m_aeFormats;
};
