#pragma once

namespace devserver {

class Router;

// The few files the menu's developer test pages fetch from the resource side, at fixed paths below
// /res/test/ and outside the resource list (the updater never sees them): a small picture, a
// MessagePack answer and a picture encrypted with a test key. The keys are test keys of this server,
// never the game's.
namespace debugtest {

inline constexpr const char* kPicturePath = "/res/test/downloadtest.png";
inline constexpr const char* kDocumentPath = "/res/test/apitest.msgpack";
inline constexpr const char* kCryptPicturePath = "/res/test/mons_0001.bfe";
// What the pages encrypt the saved picture with, and what the encrypted picture is served under.
inline constexpr const char* kSaveKey = "m2save";
inline constexpr const char* kCryptKey = "m2-test-key0";

// The picture's side in pixels, and the `data` of the MessagePack answer (its `header` says 200).
inline constexpr int kPictureSide = 64;
inline constexpr const char* kDocumentMessage = "hello from the test document";
inline constexpr int kDocumentNumbers[] = {1, 2, 3};

void registerRoutes(Router& router);

}  // namespace debugtest

}  // namespace devserver
