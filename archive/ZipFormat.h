#ifndef SELVAR_ZIPFORMAT_H
#define SELVAR_ZIPFORMAT_H

#include <fox-1.6/fx.h>

/*
 * Record signatures, fixed sizes and field values of the ZIP format, as
 * PKWARE's application note defines them: the one list the reader
 * (FXArchiveZip) and the writer (FXArchiveZipItem) both use.
 */
namespace zipformat {

/// Local file header
constexpr FX::FXuint localSignature = 0x04034b50;
constexpr FX::FXint localHeaderSize = 30;

/// Central directory file header
constexpr FX::FXuint centralSignature = 0x02014b50;
constexpr FX::FXint centralHeaderSize = 46;

/// End of central directory record
constexpr FX::FXuint endSignature = 0x06054b50;
constexpr FX::FXint endRecordSize = 22;
/// Longest archive comment the end record search looks past
constexpr FX::FXint maxComment = 279;

/// Data descriptor with its signature
constexpr FX::FXuint descriptorSignature = 0x08074b50;
constexpr FX::FXint descriptorSize = 16;

/// Data descriptor of an entry with 64-bit sizes
constexpr FX::FXint descriptor64Size = 24;

/// ZIP64 end of central directory record, without extensible data
constexpr FX::FXuint zip64EndSignature = 0x06064b50;
constexpr FX::FXint zip64EndSize = 56;
/// Its size as the record states it: the bytes after the size field
constexpr FX::FXulong zip64EndRest = 44;

/// ZIP64 end of central directory locator, right before the end record
constexpr FX::FXuint zip64LocatorSignature = 0x07064b50;
constexpr FX::FXint zip64LocatorSize = 20;

/// ZIP64 extended information extra field
constexpr FX::FXushort zip64Tag = 0x0001;

/// Version made by and version needed: 2.0, host MS-DOS
constexpr FX::FXushort versionWritten = 20;
/// The same where a header uses the 64-bit extensions: 4.5
constexpr FX::FXushort versionZip64 = 45;

/// General purpose flags
constexpr FX::FXushort flagEncrypted = 0x0001;
constexpr FX::FXushort flagDescriptor = 0x0008;
constexpr FX::FXushort flagUtf8 = 0x0800;

/// Compression methods
constexpr FX::FXushort methodStored = 0;
constexpr FX::FXushort methodDeflated = 8;

/// Info-ZIP Unicode Path extra field: tag, then version 1, CRC-32 of the header's name, UTF-8 name
constexpr FX::FXushort unicodePathTag = 0x7075;
constexpr FX::FXuchar unicodePathVersion = 1;
constexpr FX::FXint unicodePathFixedSize = 5;
constexpr FX::FXint extraHeaderSize = 4;

/// Largest name or extra field a 16-bit length holds
constexpr FX::FXint maxFieldLength = 0xFFFF;

/// A 16-bit count or a 32-bit size or offset at these values says "see the ZIP64 record"
constexpr FX::FXuint saturated16 = 0xFFFF;
constexpr FX::FXuint saturated32 = 0xFFFFFFFFu;

}  // namespace zipformat

#endif
