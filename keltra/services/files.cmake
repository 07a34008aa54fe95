# The file store: plain and Blowfish-encrypted files under the writable directory, and encrypted
# textures and atlases loaded into the engine's caches.
fw_module(NAME keltra_files
  SOURCES FileUtils.cpp
  DEPS engine_storage engine_render crypto fw_rapidjson)
# The downloader: one download per URL, digest checks, and storage through the file store.
fw_module(NAME keltra_downloader
  SOURCES Downloader.cpp
  DEPS keltra_files engine_net crypto)
