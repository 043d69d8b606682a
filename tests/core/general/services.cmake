# The common services: XML documents and configuration files, long integers, number texts,
# channel selections and combinations, colours, cut and scale files.
kolvar_test(kolvar_core_general_services_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/XXMLFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigXmlTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LongIntTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChannelSelectionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColourTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableLookupTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GlobalsTest.cpp
  LINKS kolvar_core_general)
