#pragma once
// Field-by-field reading and writing of the little-endian cache and graph files. Every
// length, count and size is checked against the bytes left before it is used, so a
// damaged file ends the read instead of driving it past the end.
#include "library/le_bytes.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <string_view>

inline void AppendI32(std::string& out, int32_t value)
{
    uint8_t field[4];
    le::PutI32(field, value);
    out.append(reinterpret_cast<const char*>(field), 4);
}

inline void AppendI64(std::string& out, int64_t value)
{
    uint8_t field[8];
    le::PutI64(field, value);
    out.append(reinterpret_cast<const char*>(field), 8);
}

class FieldReader {
public:
    explicit FieldReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    size_t Remaining() const { return size_t(m_bytes.size()) - m_at; }
    bool Bytes(size_t count, std::string_view& out)
    {
        if (count > Remaining())
            return false;
        out = std::string_view(m_bytes.constData() + m_at, count);
        m_at += count;
        return true;
    }
    bool I32(int32_t& out)
    {
        std::string_view field;
        if (!Bytes(4, field))
            return false;
        out = le::GetI32(reinterpret_cast<const uint8_t*>(field.data()));
        return true;
    }
    bool I64(int64_t& out)
    {
        std::string_view field;
        if (!Bytes(8, field))
            return false;
        out = le::GetI64(reinterpret_cast<const uint8_t*>(field.data()));
        return true;
    }
    // A text stored as its byte length and its bytes.
    bool Text(std::string& out)
    {
        int32_t length = 0;
        std::string_view text;
        if (!I32(length) || length < 0 || !Bytes(size_t(length), text))
            return false;
        out = std::string(text);
        return true;
    }
    // A count of entries of at least `entryBytes` each that the bytes left can hold.
    bool Count(int32_t& count, size_t entryBytes)
    {
        return I32(count) && count >= 0 && size_t(count) <= Remaining() / entryBytes;
    }

private:
    QByteArray m_bytes;
    size_t m_at = 0;
};
