# The bridge to the host application's platform calls.
fw_module(NAME keltra_platform
  SOURCES PlatformUtils.cpp
  DEPS engine_base engine_platform)
