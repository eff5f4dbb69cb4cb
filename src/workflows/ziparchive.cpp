/*
 * Writes and reads ZIP backups with libzip and zlib. WriteZipArchive builds the archive under a
 * temporary name beside the target and deflates every source into it. It then reopens the archive,
 * compares each entry's size and CRC-32 with its source file, and only then renames it onto the
 * target; a failure removes the temporary file. TZipReader lists the entries when opened,
 * ZipEntryFault judges an entry by its name and size limits, and Extract streams one entry to a
 * new file in 64 KiB chunks, checked against the recorded size and CRC.
 */
#include "workflows/ziparchive.h"

#include <zip.h>
#include <zlib.h>

#include <QFile>
#include <QString>
#include <QTemporaryFile>
#include <array>
#include <fstream>
#include <stdexcept>

namespace {

constexpr size_t kChunk = 64 * 1024;

[[noreturn]] void Fail(const std::string& what, const std::string& detail = {}) {
    // For example, what "A" with detail "B" gives "A\r\n(B)"; an empty detail gives what alone.
    throw std::runtime_error(detail.empty() ? what : what + "\r\n(" + detail + ")");
}

QString PathText(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

std::string ArchiveError(zip* archive) {
    // A null archive gives an empty detail, which Fail then leaves out.
    return archive ? zip_error_strerror(zip_get_error(archive)) : std::string();
}

struct TFileDigest {
    uint64_t Size = 0;
    uint32_t Crc = 0;
};

// Size and CRC-32 of a file on disk, reached in the same chunks as an entry so the two digests
// compare.
TFileDigest DigestOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail("ファイルを読み込めませんでした: " + file.filename().string());
    TFileDigest d;
    // crc32 with a null buffer gives zlib's starting value.
    uLong crc = crc32(0L, Z_NULL, 0);
    std::array<char, kChunk> buffer;
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const std::streamsize n = in.gcount();
        // The last read is short and sets failbit, but gcount still holds its bytes, so they are
        // counted before the loop stops.
        if (n <= 0) break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), uInt(n));
        d.Size += uint64_t(n);
    }
    // Only badbit is a read error; the failbit of reaching the end is not.
    if (in.bad()) Fail("ファイルを読み込めませんでした: " + file.filename().string());
    d.Crc = uint32_t(crc);
    return d;
}

// Reads an entry to its end in chunks, handing each to sink; fails on a read error (a CRC that does not match
// included) or when more than maxBytes come out.
template <class TSink> TFileDigest ReadEntry(zip* archive, uint64_t index, uint64_t maxBytes, TSink&& sink) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) Fail("バックアップファイルの項目を開けませんでした。", ArchiveError(archive));
    TFileDigest d;
    uLong crc = crc32(0L, Z_NULL, 0);
    std::array<char, kChunk> buffer;
    try {
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
            if (n < 0)
                Fail("バックアップファイルの項目を読み込めませんでした。",
                     zip_error_strerror(zip_file_get_error(file)));
            if (n == 0) break;
            d.Size += uint64_t(n);
            // The limit is checked before the chunk reaches sink, so sink never gets more than
            // maxBytes; one byte over fails.
            if (d.Size > maxBytes) Fail("バックアップファイルの項目が記録された大きさを超えています。");
            crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), uInt(n));
            sink(buffer.data(), size_t(n));
        }
    } catch (...) {
        zip_fclose(file);
        throw;
    }
    zip_fclose(file);
    d.Crc = uint32_t(crc);
    return d;
}

zip* OpenArchive(const std::filesystem::path& archive, int flags) {
    int error = 0;
    // When opening fails, zip_open gives only a code; it is turned into libzip's text through a
    // zip_error_t, which is finalised afterwards.
    zip* za = zip_open(archive.string().c_str(), flags, &error);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const std::string detail = zip_error_strerror(&e);
        zip_error_fini(&e);
        Fail("ZIPファイルを開けませんでした。", detail);
    }
    return za;
}

void AddSources(zip* za, const std::vector<TZipSource>& sources) {
    for (const TZipSource& s : sources) {
        // Start 0 and length -1 take the whole file.
        zip_source_t* source = zip_source_file(za, s.File.string().c_str(), 0, -1);
        if (!source) Fail("ファイルを読み込めませんでした: " + s.Name, ArchiveError(za));
        const zip_int64_t index = zip_file_add(za, s.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A failed zip_file_add leaves the source to the caller, so it is freed here.
            zip_source_free(source);
            Fail("バックアップファイルに追加できませんでした: " + s.Name, ArchiveError(za));
        }
        // Deflate with level 0, libzip's default level.
        if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0)
            Fail("バックアップファイルに追加できませんでした: " + s.Name, ArchiveError(za));
    }
}

// The archive holds exactly the sources, each with the content of its file.
void VerifyArchive(const std::filesystem::path& archive, const std::vector<TZipSource>& sources) {
    // ZIP_CHECKCONS has libzip check the archive's consistency on opening.
    zip* za = OpenArchive(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    try {
        // The counts must match, so an extra entry fails as well as a missing one.
        if (zip_get_num_entries(za, 0) != zip_int64_t(sources.size()))
            Fail("作成したバックアップファイルの内容が正しくありません。");
        for (const TZipSource& s : sources) {
            const zip_int64_t index = zip_name_locate(za, s.Name.c_str(), 0);
            if (index < 0) Fail("作成したバックアップファイルに項目がありません: " + s.Name);
            const TFileDigest expected = DigestOf(s.File);
            // expected.Size caps the read, so an entry longer than its file fails inside
            // ReadEntry; the sink drops the bytes, and only size and CRC are compared.
            const TFileDigest read = ReadEntry(za, uint64_t(index), expected.Size, [](const char*, size_t) {});
            if (read.Size != expected.Size || read.Crc != expected.Crc)
                Fail("作成したバックアップファイルの内容が元のファイルと一致しません: " + s.Name);
        }
    } catch (...) {
        zip_discard(za);
        throw;
    }
    zip_discard(za);
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

} // namespace

void WriteZipArchive(const std::filesystem::path& target, const std::vector<TZipSource>& sources) {
    // A unique name beside the target, so that the final rename stays on one file system.
    QTemporaryFile reserve(PathText(target.parent_path() / ("." + target.filename().string() + ".XXXXXX")));
    // Only the unique name is wanted; the file must stay for libzip to truncate and write.
    reserve.setAutoRemove(false);
    if (!reserve.open()) Fail("保存先に書き込めませんでした: " + target.parent_path().string());
    const std::filesystem::path part = reserve.fileName().toStdString();
    // Closed so libzip opens the file by itself.
    reserve.close();
    std::error_code ignored;
    try {
        zip* za = OpenArchive(part, ZIP_CREATE | ZIP_TRUNCATE);
        try {
            AddSources(za, sources);
        } catch (...) {
            zip_discard(za);
            throw;
        }
        // zip_close writes the archive; when it fails the handle stays open, so the error text is
        // read before discarding it.
        if (zip_close(za) < 0) {
            const std::string detail = ArchiveError(za);
            zip_discard(za);
            Fail("バックアップファイルを書き込めませんでした。", detail);
        }
        // The target is only replaced by an archive that passed verification.
        VerifyArchive(part, sources);
        std::error_code error;
        std::filesystem::rename(part, target, error);
        if (error) Fail("バックアップファイルを保存できませんでした: " + target.string(), error.message());
    } catch (...) {
        // Errors while removing are ignored, so the first failure is the one raised.
        std::filesystem::remove(part, ignored);
        throw;
    }
}

std::string ZipEntryFault(const TZipEntry& entry, const TZipLimits& limits) {
    const std::string& name = entry.Name;
    if (name.empty()) return "名前のない項目です。";
    if (IsSeparator(name[0])) return "絶対パスの項目です。";
    // For example, "C:data.csv" is refused for its drive letter.
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return "ドライブ名を含む項目です。";
    size_t start = 0;
    // i runs one past the end so the last component is checked too; "a/../b" is refused for its
    // ".." component, "a..b" is not.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsSeparator(name[i])) continue;
        if (name.compare(start, i - start, "..") == 0 && i - start == 2) return "上位のフォルダーを指す項目です。";
        start = i + 1;
    }
    if (entry.IsLink) return "リンクの項目です。";
    if (entry.Size > limits.MaxSize) return "大きすぎる項目です。";
    // The ratio applies only above MinSizeForRatio, and a compressed size of 0 counts as 1. For
    // example, 10000000 bytes from 10000 gives 1000 with integer division, refused when MaxRatio
    // is below that.
    if (entry.Size > limits.MinSizeForRatio &&
        entry.Size / std::max<uint64_t>(entry.CompressedSize, 1) > limits.MaxRatio)
        return "圧縮率が異常な項目です。";
    return {};
}

bool IsRootEntry(const TZipEntry& entry) {
    // A file at the top of the archive: not a folder and no separator anywhere in its name.
    return !entry.IsFolder && entry.Name.find_first_of("/\\") == std::string::npos;
}

TZipReader::TZipReader(const std::filesystem::path& archive) {
    FArchive = OpenArchive(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    const zip_int64_t count = zip_get_num_entries(FArchive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // The constructor throws here, so the destructor does not run; the archive is discarded
        // first.
        if (zip_stat_index(FArchive, zip_uint64_t(i), 0, &st) < 0) {
            zip_discard(FArchive);
            Fail("バックアップファイルの項目を読み込めませんでした。");
        }
        TZipEntry e;
        e.Index = uint64_t(i);
        // A field libzip marks as not valid is left empty or zero.
        e.Name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
        e.Size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        e.CompressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        e.ModifiedTime = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
        // A name ending in a separator marks a folder.
        e.IsFolder = !e.Name.empty() && IsSeparator(e.Name.back());
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(FArchive, zip_uint64_t(i), 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX)
            e.IsLink = ((attributes >> 16) & 0170000) == 0120000;
        FEntries.push_back(std::move(e));
    }
}

TZipReader::~TZipReader() {
    if (FArchive) zip_discard(FArchive);
}

void TZipReader::Extract(const TZipEntry& entry, const std::filesystem::path& file, const TZipLimits& limits) {
    if (const std::string fault = ZipEntryFault(entry, limits); !fault.empty()) Fail(fault);
    QFile out(PathText(file));
    // NewOnly refuses a file that already exists, so nothing there is overwritten.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) Fail("一時ファイルを作成できませんでした。");
    const TFileDigest d =
        ReadEntry(FArchive, entry.Index, std::min(entry.Size, limits.MaxSize), [&](const char* data, size_t n) {
            if (out.write(data, qint64(n)) != qint64(n)) Fail("一時ファイルに書き込めませんでした。");
        });
    // An entry shorter than recorded fails here; a longer one already failed in ReadEntry.
    if (d.Size != entry.Size) Fail("バックアップファイルの項目が記録された大きさと一致しません。");
    zip_stat_t st;
    zip_stat_init(&st);
    // The CRC is compared only when the stat succeeds and reports one.
    if (zip_stat_index(FArchive, entry.Index, 0, &st) == 0 && (st.valid & ZIP_STAT_CRC) && st.crc != d.Crc)
        Fail("バックアップファイルの項目が壊れています。");
    if (!out.flush()) Fail("一時ファイルに書き込めませんでした。");
}
