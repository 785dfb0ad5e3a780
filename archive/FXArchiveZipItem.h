#ifndef SELVAR_FXARCHIVEZIPITEM_H
#define SELVAR_FXARCHIVEZIPITEM_H

#include "archive/FXArchiveItem.h"

#include <functional>

/*
 * Entry of a ZIP archive, stored (method 0) or raw-deflated (method 8).
 * The size field holds the compressed size and the position the offset of
 * the first data byte. Reading checks the data against the central
 * directory: the inflated stream must end with exactly the declared size
 * and the CRC-32 must match, or the read fails.
 *
 * Names are written as UTF-8 with the UTF-8 flag; a name that is not plain
 * ASCII also gets the Info-ZIP Unicode Path extra field, which unzip reads
 * where it takes the name of an MS-DOS entry as code page 437.
 *
 * An entry whose data may reach 4 GiB (its size, or the most deflate could
 * make of it) is written with the ZIP64 field in its local header and a
 * data descriptor with 64-bit sizes; its central directory header, and any
 * other whose values do not fit 32 bits, carries the ZIP64 field too.
 *
 * Each direction has one streaming implementation: read() and write() move
 * the bytes through it between the archive and memory, extract() and
 * writeFrom() between the archive and an open file.
 */
class FXArchiveZipItem : public FXArchiveItem {
protected:
  FX::FXulong  uncompressed;  // Size of the data once inflated
  FX::FXushort method;        // 0 stored, 8 deflated
  FX::FXuint   crc;           // CRC-32 of the uncompressed data (written, or read from the directory)
  FX::FXlong   header;        // Offset of the local header written for the entry
  bool         zip64;         // Written with the ZIP64 field and a 64-bit data descriptor
  bool         written;       // Written whole: the entry belongs in the central directory
  FX::FXint    packThreads;   // Threads a large entry's pieces deflate on
public:
  /// Takes n bytes of the entry's data; false stops the transfer
  using Sink = std::function<bool(const FX::FXuchar* bytes, FX::FXint n)>;
  /// Fills up to n bytes; the count given, 0 at the end, negative on an error
  using Source = std::function<FX::FXival(FX::FXuchar* bytes, FX::FXint n)>;

  /// Item bound to the archive's stream
  FXArchiveZipItem(FX::FXStream* stream, const FX::FXString& name);

  /// Position of an entry whose local header could not be found: reading it fails
  static const FX::FXlong noData = -1;

  /// Uncompressed size
  FX::FXulong getUncompressedSize() const { return uncompressed; }

  /// Bytes the entry takes once inflated
  virtual FX::FXlong unpackedSize() const { return static_cast<FX::FXlong>(uncompressed); }

  /// Set the uncompressed size
  void setUncompressedSize(FX::FXulong s) { uncompressed = s; }

  /// Compression method
  FX::FXushort getMethod() const { return method; }

  /// Set the compression method
  void setMethod(FX::FXushort m) { method = m; }

  /// CRC-32 of the uncompressed data
  FX::FXuint getCRC() const { return crc; }

  /// Set the CRC-32 expected of the uncompressed data
  void setCRC(FX::FXuint c) { crc = c; }

  /// Load and, when needed, inflate the entry; flag bit 0 appends a zero byte
  virtual bool read(FXArchiveBuffer& buffer, FX::FXuint flags);

  /// Append local header, data and data descriptor for the buffer's bytes
  virtual bool write(FXArchiveBuffer& buffer);

  /// Inflate or copy the entry into an open file in pieces, checking size and CRC-32
  virtual bool extract(FX::FXFile& file, FX::FXuchar* work, FX::FXint worksize);

  /// Deflate the pieces of a file above 8 MiB on n threads; the bytes stay the same
  virtual void setPackThreads(FX::FXint n) { packThreads = n; }

  /// Append the entry with the bytes of an open file, deflated in pieces
  virtual bool writeFrom(FX::FXFile& file, FX::FXlong size, FX::FXuchar* work, FX::FXint worksize);

  /// Entries of ZIP archives unpack through positioned reads
  virtual bool readsAt() const { return true; }

  /// Inflate or copy the entry into an open file, reading the archive through readAt
  virtual bool extractAt(FX::FXFile& file, const ReadAt& readAt, FX::FXuchar* work, FX::FXint worksize);

  /// Entries of ZIP archives pack in memory apart from the stream
  virtual bool packsApart() const { return true; }

  /// Deflate the next size bytes of an open file into packed, deciding the method and ZIP64 as writeFrom() does
  virtual bool packInto(FX::FXFile& file, FX::FXlong size, std::vector<FX::FXuchar>& packed, FX::FXuchar* work,
                        FX::FXint worksize);

  /// Append local header, the packed bytes and the data descriptor
  virtual bool writePacked(const std::vector<FX::FXuchar>& packed);

  /// True once the entry has been written whole to the stream
  bool isWritten() const { return written; }

  /// Write the entry's central directory header, for an entry written to this stream
  bool writeDirectoryHeader();

private:
  enum Whole { Unpacked, PutFailed, Streaming };
  bool unpack(const Sink& put, const ReadAt* readAt, FX::FXuchar* work, FX::FXint worksize);
  Whole unpackWhole(const Sink& put, const ReadAt* readAt, FX::FXuchar* work, FX::FXint worksize);
  bool pack(const Source& get, FX::FXlong length, FX::FXuchar* work, FX::FXint worksize);
  bool prepare(FX::FXlong length, FX::FXString& stored, FX::FXString& extra);
  bool storedName(FX::FXString& stored, FX::FXString& extra);
  bool deflatePieces(const Source& get, FX::FXlong length, const Sink& put, FX::FXint threads, FX::FXulong& total,
                     FX::FXuint& sum, FX::FXulong& packed);
  bool compress(const Source& get, FX::FXlong length, const Sink& put, FX::FXuchar* work, FX::FXint worksize);
  bool finish();
  void writeLocalHeader(const FX::FXString& stored, const FX::FXString& extra);
  bool writeDescriptor();
  bool checkData(FX::FXulong produced, FX::FXuint sum);
  bool plausibleSizes();
};

#endif
