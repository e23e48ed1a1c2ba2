#pragma once

// Decoding records from JSON text and encoding them as compact JSON. This header is all most code
// needs: the record types that the content API answers with are instantiated once in the records
// library (records/Codecs.cpp). Code that decodes a record type of its own includes JsonRead.h and
// JsonWrite.h, which hold the templates.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ovf::json {

struct ReadOptions {
  // Match keys without regard to ASCII letter case (the interactive video data file allows this).
  bool caseInsensitiveKeys = false;
  // Honour a "$type" first member that names the concrete type of a polymorphic record.
  bool typeMembers = false;
  // Deeper nesting than this makes the text undecodable. It bounds the reader's recursion, so
  // hostile input cannot exhaust the stack; real answers nest a dozen levels at most.
  std::size_t maxDepth = 256;
};

struct WriteOptions {
  // Write a "$type" first member for records that have a JSON_TYPE_NAME.
  bool typeMembers = false;
};

// The outcome of decoding: the record, or an error text saying why the JSON was undecodable.
template <class T>
struct DecodeResult {
  std::shared_ptr<T> value;
  std::string error;

  explicit operator bool() const { return value != nullptr; }
  T& operator*() const { return *value; }
  T* operator->() const { return value.get(); }
};

// Reads a JSON object as a T. Never throws for any input text: malformed JSON, a top-level value that
// is not an object, nesting deeper than options.maxDepth or an unknown "$type" give an error; a value
// of the wrong JSON type reads as missing.
template <class T>
DecodeResult<T> Decode(std::string_view text, const ReadOptions& options = {});

// Reads the same text as two record types with one parse: an answer that may be an error record or
// the record asked for. Both results carry the same error when the text is undecodable.
template <class First, class Second>
std::pair<DecodeResult<First>, DecodeResult<Second>> DecodeBoth(std::string_view text,
                                                                const ReadOptions& options = {});

// Writes a record as compact JSON: fields in declared order, absent texts, records and lists left out.
template <class T>
std::string Encode(const T& record, const WriteOptions& options = {});

}  // namespace ovf::json
