/*
 * Builds and checks the 4-byte headers of the box link's frames, and the little-endian parameter
 * words and information payload that follow them. A header holds a start byte, a count of 4-byte
 * words, a command (or its echo) and a check byte: the 8-bit sum of the first three. Requests and
 * replies differ only in their start byte, and a header that fails the check yields nullopt.
 * Lengths in memory and controller parameters go out as RoundUpTo4 gives them.
 */
#include "core/link/box_frame.h"

#include <algorithm>

namespace edumac8 {

void PutRequestHeader(std::uint8_t* frame, std::uint8_t n, std::uint8_t command) {
  frame[0] = kRequestStart;
  frame[1] = n;
  frame[2] = command;
  // The sum wraps at 8 bits: with n = 1 and command 3 it is kRequestStart + 4, truncated to a
  // byte.
  frame[3] = static_cast<std::uint8_t>(kRequestStart + n + command);
}

void PutControllerParam(std::uint8_t* word, std::uint16_t address, std::uint16_t length) {
  const int rounded = RoundUpTo4(length);
  word[0] = static_cast<std::uint8_t>(address);
  word[1] = static_cast<std::uint8_t>(address >> 8);
  word[2] = static_cast<std::uint8_t>(rounded);
  word[3] = static_cast<std::uint8_t>(rounded >> 8);
}

void PutMemoryParam(std::uint8_t* word, std::uint32_t address, int length) {
  word[0] = static_cast<std::uint8_t>(address);
  word[1] = static_cast<std::uint8_t>(address >> 8);
  word[2] = static_cast<std::uint8_t>(address >> 16);
  // The length has a single byte here, so only the low 8 bits of the rounded length go out; the
  // address takes three bytes.
  word[3] = static_cast<std::uint8_t>(RoundUpTo4(length));
}

void PutWord(std::uint8_t* word, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) word[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetWord(const std::uint8_t* word) {
  // Bytes 01 02 03 04 give 0x04030201. word[3] is widened before its shift by 24 so that the shift
  // stays within an unsigned value.
  return word[0] | word[1] << 8 | word[2] << 16 | static_cast<std::uint32_t>(word[3]) << 24;
}

std::optional<int> CheckReplyHeader(std::span<const std::uint8_t, 4> h, std::uint8_t command) {
  // Only the low 6 bits of the echoed command are compared, so the top two bits of h[2] never fail
  // a reply.
  if (h[0] != kReplyStart || (h[2] & 0x3F) != command) return std::nullopt;
  if (static_cast<std::uint8_t>(kReplyStart + h[1] + h[2]) != h[3]) return std::nullopt;
  // The result is the count of 4-byte payload words that follow the header.
  return h[1];
}

void PutReplyHeader(std::uint8_t* frame, std::uint8_t m, std::uint8_t echo) {
  frame[0] = kReplyStart;
  frame[1] = m;
  frame[2] = echo;
  frame[3] = static_cast<std::uint8_t>(kReplyStart + m + echo);
}

std::optional<RequestHeader> CheckRequestHeader(std::span<const std::uint8_t, 4> h) {
  if (h[0] != kRequestStart) return std::nullopt;
  if (static_cast<std::uint8_t>(kRequestStart + h[1] + h[2]) != h[3]) return std::nullopt;
  return RequestHeader{h[1], h[2]};
}

std::optional<BoxInfo> ParseBoxInfo(std::span<const std::uint8_t> payload) {
  // A shorter payload is rejected; bytes at offsets this does not read are ignored.
  if (payload.size() < kBoxInfoBytes) return std::nullopt;
  BoxInfo info;
  info.runState = GetWord(&payload[0]);
  info.version = GetWord(&payload[12]);
  info.config = payload[37];
  info.fpgaMode = payload[38];
  info.controller = payload[39];
  return info;
}

void PutBoxInfo(std::span<std::uint8_t, kBoxInfoBytes> payload, const BoxInfo& info) {
  // Zero fill first, so every byte between the written fields goes out as 0.
  std::fill(payload.begin(), payload.end(), 0);
  PutWord(&payload[0], info.runState);
  PutWord(&payload[12], info.version);
  payload[37] = info.config;
  payload[38] = info.fpgaMode;
  payload[39] = info.controller;
}

}  // namespace edumac8
