#pragma once
// The configuration file ZEL.CNF, which keeps the default settings.
// The file uses the worksheet file's record framing with types of its own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_stream.h"
#include "sheet/default_settings.h"

namespace zel {

class Disk;
class OpenFile;

// Reads configuration records into `settings`: the first record must be of
// type 0 ("Illegal file format") holding the version bytes 01 08 ("Missing
// or illegal configuration file"); a record of a known type replaces at most
// its setting's bytes (a shorter one only its first bytes); other types are
// passed over; type 1 ends. A value outside its setting's range reads as the
// built-in value and text fields always keep their terminator. On an error
// the settings read so far keep their new values.
void read_configuration(ByteSource& in, DefaultSettings& settings);

// Reads ZEL.CNF from the current directory of the current drive and closes
// it. Returns false, changing nothing, when there is no such file: the
// caller then goes to the built-in startup directory and reports the error.
bool read_configuration(OpenFile& file, const Disk& disk, DefaultSettings& settings);

// The records of the file, in the order they are written, without the finish.
void write_configuration_records(ByteSink& out, const DefaultSettings& settings);

// Writes ZEL.CNF in the launch directory (replacing an old one only once
// it is complete) and then returns to the directory that was current. On an
// error the current directory is the launch directory.
void write_configuration(OpenFile& file, Disk& disk, const DefaultSettings& settings);

// The exact bytes of a finished ZEL.CNF: the records, 0x1A, zeros to a
// multiple of 128 bytes.
std::vector<std::uint8_t> configuration_file_bytes(const DefaultSettings& settings);

}  // namespace zel
