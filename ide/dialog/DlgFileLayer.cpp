/*
 * Moves whole dialog files between memory and the IDE's file layer, turning a UserException or a
 * null handle into a plain failure result. Reading copies the bytes out in one call; writing wraps
 * a FileWriter in a DlgOutFile, which is filled by Append and finished by Commit.
 */
#include "dialog/DlgFileLayer.h"

#include <cstring>

#include "files/FileAccess.h"
#include "platform/UserException.h"
#include "server/SrvQueue.h"

namespace {

class LayerOutFile final : public DlgOutFile {
public:
    explicit LayerOutFile(std::unique_ptr<FileWriter> writer) : m_writer(std::move(writer)) {}

    void Append(const char *text, std::size_t length) override
    {
        // A zero length skips both the reservation and the copy, so text may then be null.
        if (length)
            std::memcpy(m_writer->Reserve(length), text, length);
    }

    // The layer writes beside the file and renames; a failure has been shown.
    bool Commit() override
    {
        try {
            m_writer->Commit();
            return true;
        } catch (const UserException &) {
            return false;
        }
    }

private:
    std::unique_ptr<FileWriter> m_writer;
};

}  // namespace

bool DlgFileLayer_Read(const std::string &path, std::string &bytes, const void *context)
{
    std::unique_ptr<FileReader> reader;
    try {
        reader = FileReader::Open(path, context);
    } catch (const UserException &) {
        return false;
    }
    if (!reader)
        return false;
    unsigned char *data = nullptr;
    std::uint32_t size = 0;
    reader->GetData(data, size);
    // The bytes are copied while reader is still alive, so the result does not depend on its
    // buffer.
    bytes.assign(reinterpret_cast<const char *>(data), size);
    return true;
}

std::unique_ptr<DlgOutFile> DlgFileLayer_OpenWriter(const std::string &path, const void *context)
{
    std::unique_ptr<FileWriter> writer;
    try {
        writer = FileWriter::Open(path, context);
    } catch (const UserException &) {
        return nullptr;
    }
    if (!writer)
        return nullptr;
    return std::make_unique<LayerOutFile>(std::move(writer));
}
