// The configuration's command handler on any text: every line feed separated
// line of the input is executed, then completed, and both tables are listed.
#include "engine/command/Config.h"
#include "engine/core/TList.h"
#include "engine/core/TextOutDevice.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CConfig config;
    CTextOutDeviceNull out;
    std::string sInput(reinterpret_cast<const char*>(pData), nSize);
    size_t nStart = 0;
    while (nStart <= sInput.size())
    {
        size_t nLF = sInput.find('\n', nStart);
        if (nLF == std::string::npos)
            nLF = sInput.size();
        std::string sLine = sInput.substr(nStart, nLF - nStart);
        config.Execute(sLine.c_str(), &out, nullptr);
        CTList<const char*> lNames;
        config.Execute(sLine.c_str(), &out, &lNames);
        nStart = nLF + 1;
    }
    config.Execute("bindlist", &out, nullptr);
    config.Execute("varlist", &out, nullptr);
    for (unsigned int nKey = 0; nKey < 256; ++nKey)
    {
        config.GetBinding(static_cast<unsigned char>(nKey), 0);
        config.GetBinding(static_cast<unsigned char>(nKey), 1);
    }
    return 0;
}
