// farc: packs a directory tree into the engine's archive format, lists an
// archive and extracts it again. Archives are read back through the engine's
// own reader, so what the tool lists is what the game will find.
//
//   farc pack OUT.arc DIR     every file under DIR, paths relative to DIR
//   farc list ARC             one line per file: its path and its size
//   farc extract ARC DIR      writes the files below DIR
//
// Packing is deterministic: paths are sorted by their bytes and nothing
// depends on time stamps, so the same tree always gives the same archive.

#include "engine/files/Farc.h"
#include "engine/platform/File.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Prints the message and returns 1, the exit code of a failed command, so that a function where 0
// means success can simply return this call.
int Fail(const std::string& sMessage)
{
    fprintf(stderr, "farc: %s\n", sMessage.c_str());
    return 1;
}

// Lowest byte first on every machine: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::vector<unsigned char>* pOut, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        pOut->push_back(static_cast<unsigned char>(n >> (8 * i)));
}

// The inverse of the reader's decoding: each coded byte is the difference
// of a name byte from its predecessor, the first one from the key.
void PutName(std::vector<unsigned char>* pOut, const std::string& sName)
{
    PutU32(pOut, static_cast<uint32_t>(sName.size()));
    unsigned char nPrev = CFarc::NAME_KEY;
    for (char c : sName)
    {
        unsigned char d = static_cast<unsigned char>(c);
        pOut->push_back(static_cast<unsigned char>(d - nPrev));
        // The plain byte is kept, not the coded one. Differences wrap at 256: a 'b' after an 'a'
        // is stored as 1, an 'a' after a 'b' as 255.
        nPrev = d;
    }
}

int ReadWholeFile(const fs::path& path, std::vector<unsigned char>* pData)
{
    FILE* pFile = fopen(path.c_str(), "rb");
    if (pFile == nullptr)
        return 0;
    pData->clear();
    unsigned char aBuffer[65536];
    size_t n;
    while ((n = fread(aBuffer, 1, sizeof(aBuffer), pFile)) > 0)
        pData->insert(pData->end(), aBuffer, aBuffer + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart, so a half-read
    // file is not packed.
    int bOk = !ferror(pFile);
    fclose(pFile);
    return bOk;
}

// Written through the engine's file layer: the target appears whole or not at all.
int WriteWholeFile(const std::string& sPath, const unsigned char* pData, size_t nBytes)
{
    PlatformFile* pFile = Plat_OpenFile(sPath.c_str(), PLAT_FILE_WRITE);
    if (pFile == nullptr)
        return 0;
    if (nBytes > 0 && Plat_WriteFile(pFile, pData, nBytes) < 0)
    {
        Plat_DiscardFile(pFile);
        return 0;
    }
    return Plat_CloseFile(pFile);
}

// Works in passes: collect the paths, sort them, write the directory records, compress each file,
// then write the file records and the data behind them. The output is opened only once the whole
// archive stands in memory, so an earlier failure leaves an existing archive untouched.
int Pack(const char* pszOut, const char* pszDir)
{
    std::error_code ec;
    fs::path root(pszDir);
    if (!fs::is_directory(root, ec))
        return Fail(std::string("\"") + pszDir + "\" is not a directory");
    // Needed when OUT lies inside DIR, so that the archive of an earlier run is not packed into
    // the new one. weakly_canonical also takes a path that does not exist yet.
    fs::path outAbs = fs::weakly_canonical(fs::absolute(pszOut, ec), ec);

    std::vector<std::string> asDirs, asFiles;
    fs::recursive_directory_iterator it(root, ec), end;
    if (ec)
        return Fail(std::string("cannot read \"") + pszDir + "\": " + ec.message());
    for (; it != end; it.increment(ec))
    {
        if (ec)
            return Fail(std::string("cannot read \"") + pszDir + "\": " + ec.message());
        std::string sRel = it->path().lexically_relative(root).generic_string();
        if (it->is_directory(ec))
            asDirs.push_back(sRel);
        else if (it->is_regular_file(ec) &&
                 fs::weakly_canonical(fs::absolute(it->path(), ec), ec) != outAbs)
            asFiles.push_back(sRel);
    }
    // The file system lists entries in no fixed order. A directory also sorts before what lies in
    // it, "a" before "a/b", so a parent's index is lower than its child's.
    std::sort(asDirs.begin(), asDirs.end());
    std::sort(asFiles.begin(), asFiles.end());
    if (asDirs.size() > 0x7FFFFFF || asFiles.size() > 0x7FFFFFF)
        return Fail("too many files");

    std::map<std::string, int32_t> mapDirIndex;
    for (size_t i = 0; i < asDirs.size(); ++i)
        mapDirIndex[asDirs[i]] = static_cast<int32_t>(i);
    // Splits off the last name and returns the parent's index: "a/b/c.txt" gives "c.txt" and the
    // index of "a/b", while a plain "c.txt" gives -1 for the root.
    auto SplitParent = [&](const std::string& sPath, std::string* pName) -> int32_t
    {
        size_t nSlash = sPath.rfind('/');
        if (nSlash == std::string::npos)
        {
            *pName = sPath;
            return -1;
        }
        *pName = sPath.substr(nSlash + 1);
        // The parent must already be in the map, because [] would insert a missing one with index
        // 0.
        return mapDirIndex[sPath.substr(0, nSlash)];
    };

    // The header is the four letters, the directory count and the file count. Each directory
    // record is its coded name and its parent's index, where -1 is stored as FF FF FF FF.
    std::vector<unsigned char> table = {'F', 'A', 'R', 'C'};
    PutU32(&table, static_cast<uint32_t>(asDirs.size()));
    PutU32(&table, static_cast<uint32_t>(asFiles.size()));
    for (const std::string& sDir : asDirs)
    {
        std::string sName;
        int32_t nParent = SplitParent(sDir, &sName);
        PutName(&table, sName);
        PutU32(&table, static_cast<uint32_t>(nParent));
    }

    // The records come first and hold the data offsets, so compress
    // everything before writing the table.
    std::vector<std::vector<unsigned char>> aCompressed(asFiles.size());
    std::vector<uint32_t> anSizes(asFiles.size());
    // Kept in 64 bits so that the sum does not wrap before the 4 GB test below.
    uint64_t nTableSize = table.size();
    for (size_t i = 0; i < asFiles.size(); ++i)
    {
        std::string sPath = asFiles[i];
        if (sPath.size() > static_cast<size_t>(CFarc::MAX_PATH_LENGTH))
            return Fail("path too long: \"" + sPath + "\"");
        std::vector<unsigned char> data;
        if (!ReadWholeFile(root / sPath, &data))
            return Fail("cannot read \"" + (root / sPath).string() + "\"");
        if (data.size() > 0xFFFFFFFFull)
            return Fail("file too large: \"" + sPath + "\"");
        // compressBound gives the most the output can need; compress2 then sets nBound to the
        // bytes really used, and the second resize cuts the buffer to that.
        uLongf nBound = compressBound(static_cast<uLong>(data.size()));
        aCompressed[i].resize(nBound);
        if (compress2(aCompressed[i].data(), &nBound, data.data(), static_cast<uLong>(data.size()),
                      9) != Z_OK)
            return Fail("cannot compress \"" + sPath + "\"");
        aCompressed[i].resize(nBound);
        anSizes[i] = static_cast<uint32_t>(data.size());
        std::string sName;
        SplitParent(sPath, &sName);
        // Counts the record written in the next loop: 4 bytes of name length, the name, then four
        // 32-bit fields, so "a.txt" takes 4 + 5 + 16 = 25. A field added there must be counted
        // here, or the offsets point to the wrong place.
        nTableSize += 4 + sName.size() + 16;
    }
    // The data starts right behind the table: with a table of 100 bytes and compressed files of 30
    // and 50, the offsets are 100 and 130.
    uint64_t nOffset = nTableSize;
    std::vector<unsigned char> out = table;
    for (size_t i = 0; i < asFiles.size(); ++i)
    {
        if (nOffset + aCompressed[i].size() > 0xFFFFFFFFull)
            return Fail("archive would exceed 4 GB");
        std::string sName;
        int32_t nDir = SplitParent(asFiles[i], &sName);
        PutName(&out, sName);
        PutU32(&out, static_cast<uint32_t>(nDir));
        PutU32(&out, anSizes[i]);
        PutU32(&out, static_cast<uint32_t>(aCompressed[i].size()));
        PutU32(&out, static_cast<uint32_t>(nOffset));
        nOffset += aCompressed[i].size();
    }
    // Must keep the order of the records, since the offsets were added up in it.
    for (const std::vector<unsigned char>& data : aCompressed)
        out.insert(out.end(), data.begin(), data.end());
    if (!WriteWholeFile(pszOut, out.data(), out.size()))
        return Fail(std::string("cannot write \"") + pszOut + "\"");
    return 0;
}

// Returns 0 on success, the other way round from CFarc::Open, so callers stop on nonzero.
int OpenArchive(CFarc* pFarc, const char* pszArchive)
{
    std::error_code ec;
    if (!fs::exists(pszArchive, ec))
        return Fail(std::string("no such archive: \"") + pszArchive + "\"");
    if (!pFarc->Open(pszArchive))
        return Fail(std::string("not a valid archive: \"") + pszArchive +
                    "\": " + pFarc->GetError());
    return 0;
}

int List(const char* pszArchive)
{
    CFarc farc;
    if (OpenArchive(&farc, pszArchive))
        return 1;
    for (int i = 0; i < farc.GetFileCount(); ++i)
        printf("%s %u\n", farc.GetFilePath(i), farc.GetFileSize(i));
    // Output to a file or pipe is buffered, so a full disk may show only at this flush.
    return fflush(stdout) == 0 ? 0 : Fail("cannot write the listing");
}

// Archive paths come from outside: none may leave the target directory.
int IsSafePath(const std::string& sPath)
{
    if (sPath.empty() || sPath[0] == '/' || sPath.find('\\') != std::string::npos)
        return 0;
    size_t nPos = 0;
    // The <= gives a path that ends in a slash one more, empty part, so "a/" is refused. Whole
    // parts are compared, so a name such as "a..b" passes.
    while (nPos <= sPath.size())
    {
        size_t nEnd = sPath.find('/', nPos);
        if (nEnd == std::string::npos)
            nEnd = sPath.size();
        std::string sPart = sPath.substr(nPos, nEnd - nPos);
        if (sPart.empty() || sPart == "." || sPart == "..")
            return 0;
        nPos = nEnd + 1;
    }
    return 1;
}

// Streams one entry out in pieces: the size an entry declares is never
// allocated, so a forged size costs nothing before the data runs out.
int ExtractEntry(CFarc* pFarc, const std::string& sPath, const std::string& sTarget)
{
    CFarc::CFarcFile* pFile = pFarc->OpenFile(sPath.c_str());
    if (pFile == nullptr)
        return Fail("cannot open entry \"" + sPath + "\"");
    PlatformFile* pOut = Plat_OpenFile(sTarget.c_str(), PLAT_FILE_WRITE);
    if (pOut == nullptr)
    {
        delete pFile;
        return Fail("cannot write \"" + sTarget + "\"");
    }
    std::vector<unsigned char> piece(65536);
    uint64_t nTotal = 0;
    int bWritten = 1;
    unsigned int nRead;
    while (bWritten &&
           (nRead = pFile->Read(piece.data(), static_cast<unsigned int>(piece.size()))) > 0)
    {
        bWritten = Plat_WriteFile(pOut, piece.data(), nRead) >= 0;
        nTotal += nRead;
    }
    uint64_t nSize = pFile->GetSize();
    // The loop can end before the entry does, so both the byte count and the reader's failure flag
    // must agree that it was read to its end.
    int bComplete = nTotal == nSize && !pFile->HasFailed();
    // Copied before the delete, as the message below still needs the text.
    std::string sError = pFile->GetError();
    delete pFile;
    if (!bWritten || !bComplete)
    {
        Plat_DiscardFile(pOut);
        // Tested first: a failed write stops the reading early, which would make the entry look
        // broken as well.
        if (!bWritten)
            return Fail("cannot write \"" + sTarget + "\"");
        if (sError.empty())
            sError = "it holds " + std::to_string(nTotal) + " bytes, not the " +
                     std::to_string(nSize) + " its record claims";
        return Fail("broken data in entry \"" + sPath + "\": " + sError);
    }
    if (!Plat_CloseFile(pOut))
        return Fail("cannot write \"" + sTarget + "\"");
    return 0;
}

// Stops at the first refused path or failed entry and leaves in place what was extracted before
// it. Each path is checked before anything is created for it.
int Extract(const char* pszArchive, const char* pszDir)
{
    CFarc farc;
    if (OpenArchive(&farc, pszArchive))
        return 1;
    std::error_code ec;
    fs::path root(pszDir);
    fs::create_directories(root, ec);
    if (ec)
        return Fail(std::string("cannot create \"") + pszDir + "\": " + ec.message());
    // Goes through the directory records as well as the files, so that empty directories come back
    // too.
    for (int i = 0; i < farc.GetDirCount(); ++i)
    {
        std::string sPath = farc.GetDirPath(i);
        if (!IsSafePath(sPath))
            return Fail("unsafe path in archive: \"" + sPath + "\"");
        fs::create_directories(root / sPath, ec);
        if (ec)
            return Fail("cannot create \"" + (root / sPath).string() + "\": " + ec.message());
    }
    for (int i = 0; i < farc.GetFileCount(); ++i)
    {
        std::string sPath = farc.GetFilePath(i);
        if (!IsSafePath(sPath))
            return Fail("unsafe path in archive: \"" + sPath + "\"");
        fs::path target = root / sPath;
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            return Fail("cannot create \"" + target.parent_path().string() + "\": " + ec.message());
        if (int nResult = ExtractEntry(&farc, sPath, target.string()))
            return nResult;
    }
    return 0;
}

// Returns 2, which tells a wrong command line apart from a command that failed with 1.
int Usage()
{
    fprintf(stderr, "usage: farc pack OUT.arc DIR | farc list ARC | farc extract ARC DIR\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::string sCommand = argv[1];
    // The argument count must match exactly, so a surplus argument leads to the usage text and not
    // to a run that ignores it.
    if (sCommand == "pack" && argc == 4)
        return Pack(argv[2], argv[3]);
    if (sCommand == "list" && argc == 3)
        return List(argv[2]);
    if (sCommand == "extract" && argc == 4)
        return Extract(argv[2], argv[3]);
    return Usage();
}
