# Receipt, release and redispatch count screens of the conference.
add_library(conference_telas STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DelegateChaveNFe.cpp ${CMAKE_CURRENT_LIST_DIR}/DelegateChaveNFe.h
  ${CMAKE_CURRENT_LIST_DIR}/ReciboConferencia.cpp ${CMAKE_CURRENT_LIST_DIR}/ReciboConferencia.h
  ${CMAKE_CURRENT_LIST_DIR}/TF_ConferenciaFisicaRedespachoDetalhe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TF_ConferenciaFisicaRedespachoDetalhe.h
  ${CMAKE_CURRENT_LIST_DIR}/TF_ConferenciaFisicaRedespachoLiberar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TF_ConferenciaFisicaRedespachoLiberar.h
)
target_include_directories(conference_telas PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(conference_telas PUBLIC uiframework data db Qt6::Widgets Qt6::PrintSupport)
