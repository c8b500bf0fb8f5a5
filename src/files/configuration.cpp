/*
 * Converts the default settings to and from typed records, driven by one table that gives each
 * setting a load and a store function. Reading keeps a byte image of every setting, lets the
 * record reader fill the image a record names, and then stores it back through that setting's
 * check. Writing loads each setting into a buffer and puts the records between a begin and an end
 * record. The functions that take an OpenFile add the file's name, its opening and closing, and
 * cleanup when an error is raised.
 */
#include "files/configuration.h"

#include <cstring>

#include "base/restart.h"
#include "files/disk_name.h"
#include "files/file_access.h"
#include "files/record_reader.h"
#include "files/record_types.h"
#include "platform/disk.h"

namespace zel {

namespace {

constexpr std::uint8_t kVersionBytes[2] = {0x01, 0x08};  // 2049
// Ties the two bytes, low byte first, to the constant: 1 + 8 * 256 = 2049.
static_assert(kVersionBytes[0] + kVersionBytes[1] * 256 == rec::kConfigVersion);

constexpr DefaultSettings kBuiltIn{};

// One setting's record: its type, its size in the file, and how it is put
// into bytes and taken back. Taking back checks the value: one outside the
// setting's range reads as the built-in value.
struct ConfigField {
    std::uint16_t type;
    std::size_t size;
    void (*load)(const DefaultSettings&, std::uint8_t* bytes);
    void (*store)(DefaultSettings&, const std::uint8_t* bytes);
};

template <std::uint16_t DefaultSettings::*Member>
void load_word(const DefaultSettings& s, std::uint8_t* b) {
    put_u16(b, s.*Member);
}
// Both bounds are inclusive, and a bad value is replaced rather than clamped: a page length of 101
// becomes the built-in length, not 100.
template <std::uint16_t DefaultSettings::*Member, std::uint16_t Lowest, std::uint16_t Highest>
void store_word(DefaultSettings& s, const std::uint8_t* b) {
    const std::uint16_t v = get_u16(b);
    s.*Member = v >= Lowest && v <= Highest ? v : kBuiltIn.*Member;
}

template <std::uint8_t DefaultSettings::*Member>
void load_byte(const DefaultSettings& s, std::uint8_t* b) {
    b[0] = s.*Member;
}
// A yes/no byte: 0 no, 255 yes.
template <std::uint8_t DefaultSettings::*Member>
void store_flag(DefaultSettings& s, const std::uint8_t* b) {
    s.*Member = b[0] == 0x00 || b[0] == 0xFF ? b[0] : kBuiltIn.*Member;
}

template <std::size_t N, std::array<char, N> DefaultSettings::*Member>
void load_text(const DefaultSettings& s, std::uint8_t* b) {
    std::memcpy(b, (s.*Member).data(), N);
}
// The last byte is overwritten with the terminator whatever the file held there, so at most N - 1
// characters survive and unterminated text still ends inside the array.
template <std::size_t N, std::array<char, N> DefaultSettings::*Member>
void store_text(DefaultSettings& s, const std::uint8_t* b) {
    std::memcpy((s.*Member).data(), b, N);
    (s.*Member)[N - 1] = '\0';
}

void load_printer(const DefaultSettings& s, std::uint8_t* b) {
    put_u16(b, s.printer_interface);
    put_u16(b + 2, s.baud_index);
}
// The two words share one record but are checked separately: interface 2 with baud index 9 keeps
// the 2 and takes only the built-in baud index.
void store_printer(DefaultSettings& s, const std::uint8_t* b) {
    const std::uint16_t interface = get_u16(b), baud = get_u16(b + 2);
    s.printer_interface = interface <= 3 ? interface : kBuiltIn.printer_interface;
    s.baud_index = baud <= 8 ? baud : kBuiltIn.baud_index;
}

void load_directory_letter(const DefaultSettings& s, std::uint8_t* b) {
    b[0] = static_cast<std::uint8_t>(s.startup_directory[0]);
}
// Only the first character changes, so a path starting with C starts with D after a record holding
// D, and the rest stays.
void store_directory_letter(DefaultSettings& s, const std::uint8_t* b) {
    s.startup_directory[0] = static_cast<char>(b[0]);
}

// The written records, in their order (file begin and end around them).
constexpr ConfigField kWritten[] = {
    {2, 4, &load_printer, &store_printer},
    {3, 2, &load_word<&DefaultSettings::left_margin>, &store_word<&DefaultSettings::left_margin, 0, 240>},
    {4, 2, &load_word<&DefaultSettings::right_margin>, &store_word<&DefaultSettings::right_margin, 0, 240>},
    {9, 2, &load_word<&DefaultSettings::top_margin>, &store_word<&DefaultSettings::top_margin, 0, 10>},
    {10, 2, &load_word<&DefaultSettings::bottom_margin>, &store_word<&DefaultSettings::bottom_margin, 0, 10>},
    {5, 2, &load_word<&DefaultSettings::page_length>, &store_word<&DefaultSettings::page_length, 20, 100>},
    {12, kStartupDirectoryField, &load_text<kStartupDirectoryField, &DefaultSettings::startup_directory>,
     &store_text<kStartupDirectoryField, &DefaultSettings::startup_directory>},
    {7, 1, &load_byte<&DefaultSettings::auto_line_feed>, &store_flag<&DefaultSettings::auto_line_feed>},
    {11, 1, &load_byte<&DefaultSettings::wait_end_of_page>, &store_flag<&DefaultSettings::wait_end_of_page>},
    {8, kSetupStringField, &load_text<kSetupStringField, &DefaultSettings::setup_string>,
     &store_text<kSetupStringField, &DefaultSettings::setup_string>},
};

// Read but never written: replaces the startup directory's first character.
constexpr ConfigField kDirectoryLetter{6, 1, &load_directory_letter, &store_directory_letter};

constexpr std::size_t kFieldCount = std::size(kWritten) + 1;
// Sizes every image and the write buffer, so it must be at least as large as the size of each
// field in the table.
constexpr std::size_t kLargestField = kStartupDirectoryField;

// Puts the read-only field after the written ones: indexes 0 to 9 are in kWritten and 10 is the
// directory letter. The writer loops over kWritten alone, which is why type 6 is never written.
const ConfigField& field_at(std::size_t i) { return i < std::size(kWritten) ? kWritten[i] : kDirectoryLetter; }

DiskName configuration_name(const Disk& disk) {
    return parse_disk_name("ZEL", FileKind::Configuration, disk.current_drive());
}

// Drops a half-read or half-written file when the command is abandoned.
struct DropOnError {
    OpenFile& file;
    ~DropOnError() {
        if (file.is_open()) file.file_abandon();
    }
};

}  // namespace

void read_configuration(ByteSource& in, DefaultSettings& settings) {
    // Each record lands on the current bytes of its setting, so that a
    // shorter record replaces only its first bytes.
    std::array<std::array<std::uint8_t, kLargestField>, kFieldCount> images{};
    const auto load_all = [&] {
        for (std::size_t i = 0; i < kFieldCount; ++i) field_at(i).load(settings, images[i].data());
    };
    load_all();

    // The rules hold pointers to version and images and capture locals by reference, so all of
    // these must outlive the read_records call.
    std::uint8_t version[2] = {};
    std::vector<RecordRule> table;
    table.reserve(kFieldCount + 2);
    table.push_back({rec::FILE_BEGIN, version, 2, [&](std::size_t kept) {
                         // A version record shorter than two bytes is refused too, even if the
                         // byte it has is right.
                         if (kept != 2 || version[0] != kVersionBytes[0] || version[1] != kVersionBytes[1])
                             raise_error(Error::BadConfiguration);
                         return RecordStep::GoOn;
                     }});
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const ConfigField& f = field_at(i);
        table.push_back({f.type, images[i].data(), f.size, [&, i](std::size_t) {
                             field_at(i).store(settings, images[i].data());
                             // Reloads every image, not just this one. Types 12 and 6 both set the
                             // directory's first character, so each must see the other's change. A
                             // refused value must also leave its image, or a later one-byte record
                             // of the same type would be combined with the refused bytes instead
                             // of the built-in value.
                             load_all();
                             return RecordStep::GoOn;
                         }});
    }
    // The end record has no data to keep; its only effect is to stop the reader.
    table.push_back({rec::FILE_END, nullptr, 0, [](std::size_t) { return RecordStep::Stop; }});
    try {
        read_records(in, table);
    } catch (const Restart& r) {
        // A configuration file that ends before its end record is an
        // illegal one; the settings read so far keep their new values.
        if (r.error == static_cast<int>(Error::PartOfFileMissing)) raise_error(Error::BadConfiguration);
        // Other errors, including the one raised by the version check, pass on unchanged.
        throw;
    }
}

bool read_configuration(OpenFile& file, const Disk& disk, DefaultSettings& settings) {
    const DiskName name = configuration_name(disk);
    if (!file.file_exists(name)) return false;
    // Set up before the open, so that an error from there on abandons the file. On success the
    // explicit close comes before the guard is destroyed.
    DropOnError guard{file};
    file.file_open_read(name);
    read_configuration(file, settings);
    file.file_close();
    return true;
}

void write_configuration_records(ByteSink& out, const DefaultSettings& settings) {
    write_record(out, rec::FILE_BEGIN, kVersionBytes, 2);
    std::uint8_t bytes[kLargestField];
    for (const ConfigField& f : kWritten) {
        // The buffer is reused without clearing. That works because each load fills exactly f.size
        // bytes and only those are written, so nothing of a longer earlier field gets out.
        f.load(settings, bytes);
        write_record(out, f.type, bytes, static_cast<std::uint16_t>(f.size));
    }
    write_record(out, rec::FILE_END, nullptr, 0);
}

void write_configuration(OpenFile& file, Disk& disk, const DefaultSettings& settings) {
    // Must be taken before the move to the launch directory, or there would be no place to go back
    // to.
    const Disk::Place back = disk.place();
    disk.return_to_launch_directory();
    {
        // The inner block ends the guard's life before the directory changes back.
        DropOnError guard{file};
        // The name takes its drive from the current one, so it has to be built after the move to
        // the launch directory.
        file.file_create(configuration_name(disk));
        write_configuration_records(file, settings);
        file.file_finish();
    }
    disk.go_to(back);
}

std::vector<std::uint8_t> configuration_file_bytes(const DefaultSettings& settings) {
    VectorSink sink;
    write_configuration_records(sink, settings);
    // The end mark counts towards the block: records of 127 bytes make 128 with no zeros, while
    // 128 bytes become 129 and are filled up to 256.
    sink.bytes.push_back(rec::kEndOfFile);
    while (sink.bytes.size() % rec::kBlockSize) sink.bytes.push_back(0);
    return sink.bytes;
}

}  // namespace zel
