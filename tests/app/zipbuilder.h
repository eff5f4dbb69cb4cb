#pragma once
// Zip archives written byte by byte, so that a test can make any archive an attacker could: names with folders,
// absolute paths and drive letters, link entries, and sizes that do not match the data.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

struct TRawZipEntry {
    std::string Name;
    std::string Data;         // the content before compression
    bool Deflate = false;     // compressed with Deflate, else stored
    bool Link = false;        // a Unix symbolic link (Data is its target)
    int64_t ClaimedSize = -1; // the uncompressed size the headers state; -1: the real one
};

class TRawZip {
public:
    static std::string Build(const std::vector<TRawZipEntry>& entries) {
        std::string out, central;
        for (const TRawZipEntry& e : entries) {
            const std::string body = e.Deflate ? RawDeflate(e.Data) : e.Data;
            const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.Data.data()), uInt(e.Data.size())));
            const uint32_t size = uint32_t(e.ClaimedSize >= 0 ? uint64_t(e.ClaimedSize) : e.Data.size());
            const uint32_t offset = uint32_t(out.size());
            const uint16_t method = e.Deflate ? 8 : 0;
            Put32(out, 0x04034b50);
            Put16(out, 20), Put16(out, 0x800), Put16(out, method), Put16(out, 0), Put16(out, 0x5A21);
            Put32(out, crc), Put32(out, uint32_t(body.size())), Put32(out, size);
            Put16(out, uint16_t(e.Name.size())), Put16(out, 0);
            out += e.Name;
            out += body;
            Put32(central, 0x02014b50);
            Put16(central, (3 << 8) | 20), Put16(central, 20), Put16(central, 0x800), Put16(central, method);
            Put16(central, 0), Put16(central, 0x5A21);
            Put32(central, crc), Put32(central, uint32_t(body.size())), Put32(central, size);
            Put16(central, uint16_t(e.Name.size())), Put16(central, 0), Put16(central, 0), Put16(central, 0);
            Put16(central, 0);
            Put32(central, (e.Link ? 0120777u : 0100644u) << 16);
            Put32(central, offset);
            central += e.Name;
        }
        const uint32_t centralOffset = uint32_t(out.size());
        out += central;
        Put32(out, 0x06054b50);
        Put16(out, 0), Put16(out, 0), Put16(out, uint16_t(entries.size())), Put16(out, uint16_t(entries.size()));
        Put32(out, uint32_t(central.size())), Put32(out, centralOffset), Put16(out, 0);
        return out;
    }

private:
    static void Put16(std::string& s, uint16_t v) {
        s += char(v & 0xFF);
        s += char(v >> 8);
    }
    static void Put32(std::string& s, uint32_t v) {
        Put16(s, uint16_t(v & 0xFFFF));
        Put16(s, uint16_t(v >> 16));
    }
    static std::string RawDeflate(const std::string& data) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        std::string out(deflateBound(&z, uLong(data.size())), '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = uInt(data.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }
};
