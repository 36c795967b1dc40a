conferencia_add_test(conference_telas_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TelasFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/TelasFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/ReciboConferenciaTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TF_ConferenciaFisicaRedespachoLiberarTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TF_ConferenciaFisicaRedespachoDetalheTest.cpp
  LIBS conference_telas uitestsupport)
