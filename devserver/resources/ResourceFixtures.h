#pragma once

#include <filesystem>
#include <vector>

#include "devserver/resources/ResourceSite.h"

namespace devserver {

// The files the local resource server lists, made from <dataDir>/master/*.json: each master file
// encrypted with the data-file key as "<name>.dat", and for the creatures and dungeons it names the
// creature pictures, icon atlases and dungeon backgrounds encrypted with the image-file key. Missing or
// unreadable master files are left out, with creatures 1..40 and backgrounds 1..5 standing in.
std::vector<ResourceSite::File> makeFixtureFiles(const std::filesystem::path& dataDir);

// The distributor's data form: whole 8-byte blocks encrypted, a shorter tail as it is.
std::string encryptDataForm(const std::string& plain, const std::string& key);

}  // namespace devserver
