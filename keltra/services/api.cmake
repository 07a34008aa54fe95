# The request manager and the value conversions (MessagePack, typed readers, JSON readers).
fw_module(NAME keltra_api
  SOURCES APIManager.cpp MsgpackHelper.cpp ValueHelper.cpp RapidjsonHelper.cpp
  DEPS engine_base engine_net fw_msgpack fw_rapidjson)
