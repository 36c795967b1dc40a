<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_419">
<context>
    <name>BandReport</name>
    <message>
        <source>Não foi possível iniciar a impressão.</source>
        <translation>No se pudo iniciar la impresión.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>No se pudo guardar el archivo %1.</translation>
    </message>
</context>
<context>
    <name>ChaveNFe</name>
    <message>
        <source>Chave de Acesso deve possuir 44 dígitos</source>
        <translation>La clave de acceso debe tener 44 dígitos</translation>
    </message>
    <message>
        <source>Chave de Acesso possui caractere inválido na posição %1</source>
        <translation>La clave de acceso tiene un carácter inválido en la posición %1</translation>
    </message>
    <message>
        <source>Chave de Acesso Inválida!</source>
        <translation>¡Clave de acceso inválida!</translation>
    </message>
    <message>
        <source>Estado inválido</source>
        <translation>Estado inválido</translation>
    </message>
    <message>
        <source>Mês Inválido</source>
        <translation>Mes inválido</translation>
    </message>
    <message>
        <source>Ano Inválido</source>
        <translation>Año inválido</translation>
    </message>
    <message>
        <source>CNPJ/CPF inválido</source>
        <translation>CNPJ/CPF inválido</translation>
    </message>
    <message>
        <source>Modelo inválido</source>
        <translation>Modelo inválido</translation>
    </message>
    <message>
        <source>Série inválida</source>
        <translation>Serie inválida</translation>
    </message>
    <message>
        <source>Número inválido</source>
        <translation>Número inválido</translation>
    </message>
    <message>
        <source>Divergencia entre Chave de Acesso e Informação Digitada na Nota: </source>
        <translation>Divergencia entre la clave de acceso y los datos ingresados en la factura: </translation>
    </message>
    <message>
        <source>Por Favor Corrija a Informação e Tente Novamente!</source>
        <translation>Por favor, corrija los datos e intente nuevamente.</translation>
    </message>
</context>
<context>
    <name>Exports</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha y hora del servidor son muy diferentes de las del equipo local.</translation>
    </message>
</context>
<context>
    <name>HandlerGuard</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Error desconocido.</translation>
    </message>
</context>
<context>
    <name>LabelJob</name>
    <message>
        <source>A conexão da etiqueta (%1) não está aberta.</source>
        <translation>La conexión de la etiqueta (%1) no está abierta.</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !%1%2 - %3!%1%1</source>
        <extracomment>%1 is a line break; %2 the layout&apos;s id and %3 its description</extracomment>
        <translation>Error al imprimir la etiqueta. ¡Verifique el diseño de impresión!%1%2 - %3%1%1</translation>
    </message>
    <message>
        <source>Verifique a existência do Layout Informado(%1)!</source>
        <translation>¡Verifique que exista el diseño indicado (%1)!</translation>
    </message>
    <message>
        <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>¡El diseño indicado (%1) está inactivo! Por favor, verifique.</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3</source>
        <extracomment>%2 is one &quot;name = value&quot; line per parameter</extracomment>
        <translation>Etiqueta no impresa; vuelva a pesar. Diseño (%1). Parámetros: %2Total de parámetros: %3</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão &quot;%1&quot;!</source>
        <translation>¡Problemas al leer el archivo de impresión &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>¡Problemas al abrir la conexión con el puerto %1 de la impresora!</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta %1 da impressora !</source>
        <translation>¡Problemas al abrir el puerto %1 de la impresora!</translation>
    </message>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>¡Problemas al enviar datos a la impresora!</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>¡Problemas al cerrar la conexión con la impresora!</translation>
    </message>
    <message>
        <source>Código Técnico do Erro =&gt; %1</source>
        <translation>Código técnico del error =&gt; %1</translation>
    </message>
    <message>
        <source>Impressora Padrão não localizada !</source>
        <translation>¡Impresora predeterminada no encontrada!</translation>
    </message>
    <message>
        <source>Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da Impressora selecionando por exemplo a porta &quot;LPT1&quot;!</source>
        <translation>Si no hay una impresora predeterminada, instale una o imprima directamente en el puerto de la impresora; por ejemplo, seleccione el puerto &quot;LPT1&quot;.</translation>
    </message>
    <message>
        <source>Problemas ao adicionar a impressão na fila de Impressão!</source>
        <translation>¡Problemas al agregar la impresión a la cola de impresión!</translation>
    </message>
    <message>
        <source>Problemas ao transferir dados da impressão para fila de Impressão!</source>
        <translation>¡Problemas al transferir los datos de la impresión a la cola de impresión!</translation>
    </message>
    <message>
        <source>Problemas ao escalonar impressão na fila de Impressão!</source>
        <translation>¡Problemas al programar la impresión en la cola de impresión!</translation>
    </message>
    <message>
        <source>Problemas ao gerar Etiqueta Testeira! %1</source>
        <extracomment>%1 is a line break</extracomment>
        <translation>¡Problemas al generar la etiqueta de caja! %1</translation>
    </message>
    <message>
        <source>É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código =&gt; %1</source>
        <translation>¡Es necesario configurar el código de fábrica en el registro de líneas de producción (Cadastro de Linhas de Produção)! Código de línea =&gt; %1</translation>
    </message>
    <message>
        <source>Rastreabilidade Ativada para esta OP!%1%1Quantidade de Peças informada (%2) ultrapassou a quantidade restante possível(%3) em Relação a Matéria Prima que Entrou na Produção!</source>
        <extracomment>%1 is a line break</extracomment>
        <translation>¡Trazabilidad activada para esta OP!%1%1La cantidad de piezas ingresada (%2) supera la cantidad restante posible (%3) en relación con la materia prima que entró en producción.</translation>
    </message>
    <message>
        <source>Ordem de Produção não informada!%1É necessário Informar!</source>
        <extracomment>%1 is a line break</extracomment>
        <translation>¡Orden de producción no indicada!%1Es necesario indicarla.</translation>
    </message>
    <message>
        <source>Informe o Lote!</source>
        <translation>¡Ingrese el lote!</translation>
    </message>
    <message>
        <source>Informe o Produto!</source>
        <translation>¡Ingrese el producto!</translation>
    </message>
    <message>
        <source>Informe a Quantidade de Peças!</source>
        <translation>¡Ingrese la cantidad de piezas!</translation>
    </message>
    <message>
        <source>Tara inválida, não pode ser negativa!</source>
        <translation>Tara inválida: ¡no puede ser negativa!</translation>
    </message>
    <message>
        <source>Peso inválido!%1Peso 0(zerado)!</source>
        <extracomment>%1 is a line break</extracomment>
        <translation>¡Peso inválido!%1El peso es 0 (cero).</translation>
    </message>
    <message>
        <source>Quantidade inferior à quantidade mínima exigida para cada caixa!%1( Mínimo: %2 )</source>
        <extracomment>%1 is a line break</extracomment>
        <translation>¡Cantidad inferior a la mínima exigida para cada caja!%1( Mínimo: %2 )</translation>
    </message>
    <message>
        <source>Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: %1 )</source>
        <translation>¡Cantidad superior a la máxima permitida para cada caja! ( Máximo: %1 )</translation>
    </message>
    <message>
        <source>Item em Pausa!</source>
        <translation>¡Ítem en pausa!</translation>
    </message>
    <message>
        <source>Item já concluído!</source>
        <translation>¡Ítem ya concluido!</translation>
    </message>
    <message>
        <source>Operação não permitida! Já existe lançamento de produção manual para este produto %1 e OP %2 !</source>
        <translation>¡Operación no permitida! Ya existe un registro de producción manual para el producto %1 y la OP %2.</translation>
    </message>
    <message>
        <source>Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!</source>
        <translation>¡El peso del retorno de materia prima supera el ítem programado en la OP!</translation>
    </message>
    <message>
        <source>Idioma não cadastrado para o produto selecionado!</source>
        <translation>¡Idioma no registrado para el producto seleccionado!</translation>
    </message>
    <message>
        <source>Peso inválido!%1Deve estar entre %2 e %3</source>
        <extracomment>%1 is a line break; %2 and %3 the weights</extracomment>
        <translation>¡Peso inválido!%1Debe estar entre %2 y %3</translation>
    </message>
    <message>
        <source>Data de Produção(%2) inválida!!%1A maior data possível setada nos parâmetros de Materiais (parâmetro &quot;Dias Futuro Estoque&quot;) é %3.%1Altere o parâmetro ou modifique a data de produção na Ordem de Produção.</source>
        <extracomment>%1 is a line break; %2 and %3 dates</extracomment>
        <translation>¡Fecha de producción (%2) inválida!%1La fecha más lejana que permite el parámetro &quot;Días futuros de inventario&quot; (&quot;Dias Futuro Estoque&quot;) de los parámetros de materiales es %3.%1Cambie el parámetro o modifique la fecha de producción en la orden de producción.</translation>
    </message>
    <message>
        <source>Data de Validade(%1) inválida!!</source>
        <translation>¡Fecha de vencimiento (%1) inválida!</translation>
    </message>
    <message>
        <source>Ordem de Produção não Iniciada pelo Controle de Produção!</source>
        <translation>¡Orden de producción no iniciada por el control de producción!</translation>
    </message>
    <message>
        <source>Rendimento ativado!!!%1Produto %2 não possui &quot;parâmetro de rendimento&quot; cadastrado.%1Processo abortado!</source>
        <extracomment>%1 is a line break; %2 the product</extracomment>
        <translation>¡Rendimiento activado!%1El producto %2 no tiene &quot;parámetro de rendimiento&quot; registrado.%1Proceso cancelado.</translation>
    </message>
    <message>
        <source>Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: %1 Kg, Quantidade Produzida %2 Kg. Ordem de Recebimento %3 de %4 ID. Rastreio: %5</source>
        <translation>¡Atención! Saldo a producir insuficiente. Cantidad recibida: %1 Kg, cantidad producida: %2 Kg. Orden de recepción %3 de %4 ID. Trazabilidad: %5</translation>
    </message>
    <message>
        <source>Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que exista ao menos %1Kg lançados na Entrada da Produção !</source>
        <translation>¡Atención! No hay saldo para realizar el retorno de inventario. Para esta operación es necesario que haya al menos %1Kg registrados en la entrada de producción.</translation>
    </message>
</context>
<context>
    <name>LayoutSandbox</name>
    <message>
        <source>O comando SQL do Layout de Etiqueta passou do tempo limite de %1 ms.</source>
        <extracomment>%1 is the limit in milliseconds</extracomment>
        <translation>El comando SQL del diseño de etiqueta superó su tiempo límite de %1 ms.</translation>
    </message>
    <message>
        <source>O comando SQL do Layout de Etiqueta não pode encerrar a transação.</source>
        <translation>El comando SQL del diseño de etiqueta no puede terminar la transacción.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>ReciboConferencia</name>
    <message>
        <source>Usuário: %1</source>
        <translation>Usuario: %1</translation>
    </message>
    <message>
        <source>Recibo Conferência Física Suprimentos</source>
        <translation>Recibo de verificación física de suministros</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Previsão Entrega</source>
        <translation>Entrega prevista</translation>
    </message>
    <message>
        <source>Ordem Compra</source>
        <translation>Orden de compra</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Fornecedor Compra</source>
        <translation>Proveedor OC</translation>
    </message>
    <message>
        <source>Fornecedor Nota</source>
        <translation>Proveedor factura</translation>
    </message>
    <message>
        <source>Chave Acesso NFe</source>
        <translation>Clave acceso NF-e</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>Placa Veículo</source>
        <translation>Placa del vehículo</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Unidade</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Quantidade Conferida</source>
        <translation>Cantidad contada</translation>
    </message>
    <message>
        <source>Emissão: %1</source>
        <translation>Emisión: %1</translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Pág.: %1</translation>
    </message>
    <message>
        <source>Portaria</source>
        <translation>Portería</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Almacén</translation>
    </message>
</context>
<context>
    <name>RotinasBanco</name>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>¡La secuencia %1 no existe!</translation>
    </message>
    <message>
        <source>Tipo de dado inválido!</source>
        <translation>¡Tipo de dato inválido!</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;Todas&gt;</translation>
    </message>
</context>
<context>
    <name>SearchCondition</name>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Comienza con</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina con</translation>
    </message>
</context>
<context>
    <name>SituacaoConferencia</name>
    <message>
        <source>Aguardando Chegada</source>
        <translation>Pendiente de llegada</translation>
    </message>
    <message>
        <source>Liberado</source>
        <translation>Llegada registrada</translation>
    </message>
    <message>
        <source>Em Conferência</source>
        <translation>En verificación</translation>
    </message>
    <message>
        <source>Conferido</source>
        <translation>Verificado</translation>
    </message>
    <message>
        <source>Concluído</source>
        <translation>Concluido</translation>
    </message>
    <message>
        <source>Aguardando</source>
        <translation>Pendiente</translation>
    </message>
    <message>
        <source>Conferência Física</source>
        <translation>Verificación física</translation>
    </message>
    <message>
        <source>Aceito</source>
        <translation>Aceptado</translation>
    </message>
    <message>
        <source>Recusado</source>
        <translation>Rechazado</translation>
    </message>
    <message>
        <source>Aberta</source>
        <translation>Abierta</translation>
    </message>
    <message>
        <source>Fechada</source>
        <translation>Cerrada</translation>
    </message>
    <message>
        <source>Cancelada</source>
        <translation>Cancelada</translation>
    </message>
    <message>
        <source>Divergência</source>
        <translation>Divergencia</translation>
    </message>
    <message>
        <source>Advertência</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Denegada</source>
        <translation>Denegada</translation>
    </message>
    <message>
        <source>A Ordem de Compra %1 está sendo gravada por outro usuário e nada foi gravado. Tente novamente.</source>
        <translation>Otro usuario está guardando la orden de compra %1; no se guardó nada. Inténtelo de nuevo.</translation>
    </message>
</context>
<context>
    <name>TDataModule_Library</name>
    <message>
        <source>O banco de dados do módulo (Data_Base) não está disponível.</source>
        <translation>La base de datos del módulo (Data_Base) no está disponible.</translation>
    </message>
</context>
<context>
    <name>TF_ConferenciaFisicaRedespacho</name>
    <message>
        <source>Conferência Física de Suprimentos</source>
        <translation>Verificación física de suministros</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Buscar un registro</translation>
    </message>
    <message>
        <source>&amp;Imprimir Etiqueta</source>
        <translation>&amp;Imprimir etiqueta</translation>
    </message>
    <message>
        <source>&amp;Conferir</source>
        <translation>&amp;Verificar</translation>
    </message>
    <message>
        <source>&amp;Recibo</source>
        <translation>&amp;Recibo</translation>
    </message>
    <message>
        <source>Local de Entrega</source>
        <translation>Lugar de entrega</translation>
    </message>
    <message>
        <source>Previsão Entrega</source>
        <translation>Entrega prevista</translation>
    </message>
    <message>
        <source>Compras</source>
        <translation>Compras</translation>
    </message>
    <message>
        <source>Redespachos</source>
        <translation>Redespachos</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Selecionar &quot;Todos&quot; com mesma situação do registro posicionado</source>
        <translation>Seleccionar todos los que tienen el mismo estado que el registro actual</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Desfazer Li&amp;beração</source>
        <translation>Deshacer &amp;llegada</translation>
    </message>
    <message>
        <source>Li&amp;berar</source>
        <translation>Registrar &amp;llegada</translation>
    </message>
    <message>
        <source>Data Final deve ser maior que a Data Inicial!</source>
        <translation>¡La fecha final debe ser mayor que la fecha inicial!</translation>
    </message>
    <message>
        <source>Não é permitido selecionar Ordens de Compra com situações diferentes!</source>
        <translation>¡No se permite seleccionar órdenes de compra con estados diferentes!</translation>
    </message>
    <message>
        <source>É necessário selecionar as Ordens de Compra que deseja desfazer a liberação!</source>
        <translation>¡Es necesario seleccionar las órdenes de compra cuya llegada desea deshacer!</translation>
    </message>
    <message>
        <source>Deseja desfazer a liberação das Ordens de Compra selecionadas?</source>
        <translation>¿Desea deshacer la llegada de las órdenes de compra seleccionadas?</translation>
    </message>
    <message>
        <source>É necessário selecionar as Ordens de Compra que deseja liberar!</source>
        <translation>¡Es necesario seleccionar las órdenes de compra cuya llegada desea registrar!</translation>
    </message>
    <message>
        <source>Ano</source>
        <translation>Año</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Placa Veículo</source>
        <translation>Placa del vehículo</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Usuário Criação</source>
        <translation>Creado por</translation>
    </message>
    <message>
        <source>Data Criação</source>
        <translation>Fecha de creación</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>Situação Nota</source>
        <translation>Estado de factura</translation>
    </message>
    <message>
        <source>Ordem de Compra</source>
        <translation>Orden de compra</translation>
    </message>
    <message>
        <source>Liberação</source>
        <translation>Llegada</translation>
    </message>
    <message>
        <source>Conferência Física</source>
        <translation>Verificación física</translation>
    </message>
    <message>
        <source>Fechamento</source>
        <translation>Cierre</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Razón social</translation>
    </message>
    <message>
        <source>Chegada</source>
        <translation>Llegada</translation>
    </message>
    <message>
        <source>Redespacho</source>
        <translation>Redespacho</translation>
    </message>
    <message>
        <source>Processamento concluído!%1Não foi possível desfazer a Liberação da Ordem de compra: %1%2porque já passou pela Conferência Física!</source>
        <extracomment>%1 is a line break; %2 the order, a line break after it</extracomment>
        <translation>¡Procesamiento concluido!%1No fue posible deshacer la llegada de la orden de compra: %1%2porque ya pasó por la verificación física.</translation>
    </message>
    <message>
        <source>Processamento concluído!%1Não foi possível desfazer a Liberação das Ordens de compra: %1%2porque já passaram pela Conferência Física!</source>
        <extracomment>%1 is a line break; %2 the orders, one a line</extracomment>
        <translation>¡Procesamiento concluido!%1No fue posible deshacer la llegada de las órdenes de compra: %1%2porque ya pasaron por la verificación física.</translation>
    </message>
</context>
<context>
    <name>TF_ConferenciaFisicaRedespachoComprasDetalhe</name>
    <message>
        <source>A tela principal da Conferência Física não está aberta.</source>
        <translation>La pantalla principal de verificación física no está abierta.</translation>
    </message>
    <message>
        <source>Localizar Material</source>
        <translation>Buscar material</translation>
    </message>
    <message>
        <source>Localizar Unidade de Medida</source>
        <translation>Buscar unidad de medida</translation>
    </message>
    <message>
        <source>Detalhes Conferência Física de Suprimentos</source>
        <translation>Detalles de la verificación física de suministros</translation>
    </message>
    <message>
        <source>&amp;Gravar</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>&amp;Conferido</source>
        <translation>&amp;Finalizar</translation>
    </message>
    <message>
        <source>&amp;Reabrir</source>
        <translation>Rea&amp;brir</translation>
    </message>
    <message>
        <source>&amp;Recibo</source>
        <translation>&amp;Recibo</translation>
    </message>
    <message>
        <source>   Ordem Compra   </source>
        <translation>   Orden de compra   </translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Previsão de Entrega</source>
        <translation>Entrega prevista</translation>
    </message>
    <message>
        <source>Fornecedor Compra</source>
        <translation>Proveedor OC</translation>
    </message>
    <message>
        <source>Fornecedor Nota</source>
        <translation>Proveedor factura</translation>
    </message>
    <message>
        <source>Chave de Acesso NFe</source>
        <translation>Clave de acceso NF-e</translation>
    </message>
    <message>
        <source>Placa Veículo</source>
        <translation>Placa del vehículo</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Unidade</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Quantidade Conferida</source>
        <translation>Cantidad contada</translation>
    </message>
    <message>
        <source>Incluir itens não previstos na Ordem de Compra</source>
        <translation>Agregar ítems no previstos en la orden de compra</translation>
    </message>
    <message>
        <source>Excluir itens não previstos na Ordem de Compra</source>
        <translation>Eliminar ítems no previstos en la orden de compra</translation>
    </message>
    <message>
        <source>Lançamento manual</source>
        <translation>Registro manual</translation>
    </message>
    <message>
        <source>A Conferência Física da Ordem de Compra %1 não está disponível: a Ordem de Compra não está aprovada ou o seu Redespacho não foi aceito.</source>
        <translation>La verificación física de la orden de compra %1 no está disponible: la orden de compra no está aprobada o su redespacho no fue aceptado.</translation>
    </message>
    <message>
        <source>Atenção! %1. Por favor, verifique!</source>
        <translation>¡Atención! %1. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Atenção! Não localizado uma entidade para o CNPJ/CPF da Chave de Acesso NFe (%1). Por favor, verifique!</source>
        <translation>¡Atención! No se encontró ninguna entidad para el CNPJ/CPF de la clave de acceso NF-e (%1). Por favor, verifique.</translation>
    </message>
    <message>
        <source>Atenção! Não foi possível Fechar a Conferência porque a Chave de Acesso não foi informada!</source>
        <translation>¡Atención! No fue posible finalizar la verificación porque no se ingresó la clave de acceso.</translation>
    </message>
    <message>
        <source>Atenção! O Número do Documento deve ser informado!</source>
        <translation>¡Atención! Debe ingresar el número del documento.</translation>
    </message>
    <message>
        <source>Atenção! A Série deve ser informada!</source>
        <translation>¡Atención! Debe ingresar la serie.</translation>
    </message>
    <message>
        <source>Não foi possível Fechar porque o Fornecedor da Nota não é o mesmo da Ordem de Compra ou não pertence a mesma Rede!</source>
        <translation>No fue posible finalizar porque el proveedor de la factura no es el de la orden de compra ni pertenece a la misma red.</translation>
    </message>
    <message>
        <source>Erro:%1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Operação não permitida! O Redespacho desta Ordem de Compra foi Recusado! </source>
        <translation>¡Operación no permitida! El redespacho de esta orden de compra fue rechazado. </translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Ordem de Compra é de Redespacho e não passou pela Tela de Controle para o Aceite!</source>
        <translation>¡Operación no permitida! Esta orden de compra es de redespacho y no pasó por la pantalla de control para su aceptación.</translation>
    </message>
    <message>
        <source>Atenção! Nenhuma &quot;Quantidade Conferida&quot; foi informada!</source>
        <translation>¡Atención! No se ingresó ninguna &quot;Cantidad contada&quot;.</translation>
    </message>
    <message>
        <source>Não é permitido excluir materiais originados da Ordem de Compra</source>
        <translation>No se permite eliminar materiales que provienen de la orden de compra</translation>
    </message>
    <message>
        <source>Confirma a exclusão do registro?</source>
        <translation>¿Confirma la eliminación del registro?</translation>
    </message>
    <message>
        <source>A pesquisa de materiais não está disponível.</source>
        <translation>La búsqueda de materiales no está disponible.</translation>
    </message>
    <message>
        <source>A pesquisa de unidades de medida não está disponível.</source>
        <translation>La búsqueda de unidades de medida no está disponible.</translation>
    </message>
    <message>
        <source>O material %1 - %2 já existe nesta conferência.</source>
        <translation>El material %1 - %2 ya existe en esta verificación.</translation>
    </message>
    <message>
        <source>Material não encontrado.</source>
        <translation>Material no encontrado.</translation>
    </message>
    <message>
        <source>Unidade de Medida não encontrada.</source>
        <translation>Unidad de medida no encontrada.</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>As quantidades não foram gravadas: a Conferência Física da Ordem de Compra %1 foi fechada por outro usuário enquanto esta tela estava aberta.</source>
        <translation>Las cantidades no se guardaron: otro usuario finalizó la verificación física de la orden de compra %1 mientras esta pantalla estaba abierta.</translation>
    </message>
    <message>
        <source>As quantidades não foram gravadas: outro usuário alterou a contagem desta Conferência Física enquanto esta tela estava aberta.%1%2%1As quantidades digitadas continuam na tela; grave de novo para substituir as do outro usuário.</source>
        <extracomment>%1 is a line break; %2 the materials another user saved, one a line, each with the count stored</extracomment>
        <translation>Las cantidades no se guardaron: otro usuario modificó el conteo de esta verificación física mientras esta pantalla estaba abierta.%1%2%1Las cantidades ingresadas siguen en la pantalla; guarde de nuevo para reemplazar las del otro usuario.</translation>
    </message>
    <message>
        <source>sem quantidade</source>
        <translation>sin cantidad</translation>
    </message>
    <message>
        <source>excluído</source>
        <translation>eliminado</translation>
    </message>
    <message>
        <source>A situação da Conferência Física da Ordem de Compra %1 foi alterada por outro usuário enquanto esta tela estava aberta.</source>
        <translation>Otro usuario cambió el estado de la verificación física de la orden de compra %1 mientras esta pantalla estaba abierta.</translation>
    </message>
</context>
<context>
    <name>TF_ConferenciaFisicaRedespachoDetalhe</name>
    <message>
        <source>Detalhes Conferência Física de Suprimentos</source>
        <translation>Detalles de la verificación física de suministros</translation>
    </message>
    <message>
        <source>&amp;Reabrir</source>
        <translation>Rea&amp;brir</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Finalizar</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Previsão de Entrega</source>
        <translation>Entrega prevista</translation>
    </message>
    <message>
        <source>Ordem Compra</source>
        <translation>Orden de compra</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Unidade</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Quantidade Conferida</source>
        <translation>Cantidad contada</translation>
    </message>
</context>
<context>
    <name>TF_ConferenciaFisicaRedespachoImprimeEtiqueta</name>
    <message>
        <source>Prefixo 2</source>
        <translation>Prefijo 2</translation>
    </message>
    <message>
        <source>Simples</source>
        <translation>Simple</translation>
    </message>
    <message>
        <source>Detalhes Conferência Física de Suprimentos</source>
        <translation>Detalles de la verificación física de suministros</translation>
    </message>
    <message>
        <source>&amp;Imprimir</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;Vista previa</translation>
    </message>
    <message>
        <source>Visualizar a próxima etiqueta do material</source>
        <translation>Vista previa de la próxima etiqueta del material</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Emisión</translation>
    </message>
    <message>
        <source>Previsão de Entrega</source>
        <translation>Entrega prevista</translation>
    </message>
    <message>
        <source>Ordem Compra</source>
        <translation>Orden de compra</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>Recepção Física de Material</source>
        <translation>Recepción física de material</translation>
    </message>
    <message>
        <source>Etiqueta</source>
        <translation>Etiqueta</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Unidade</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Conferido</source>
        <translation>Contado</translation>
    </message>
    <message>
        <source>Peças</source>
        <translation>Piezas</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Atenção! Não é permitido informar mais do que uma Peça para Etiquetas Simples.</source>
        <translation>¡Atención! No se permite ingresar más de una pieza para etiquetas simples.</translation>
    </message>
    <message>
        <source>Atenção! A quantidade de Peças deve ser maior que zero.</source>
        <translation>¡Atención! La cantidad de piezas debe ser mayor que cero.</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>¡No se seleccionó el puerto de impresión!</translation>
    </message>
    <message>
        <source>Nenhum Material foi selecionado para impressão!</source>
        <translation>¡No se seleccionó ningún material para imprimir!</translation>
    </message>
    <message>
        <source>Deseja enviar os dados para impressora?</source>
        <translation>¿Desea enviar los datos a la impresora?</translation>
    </message>
    <message>
        <source>Impressão enviada!</source>
        <translation>¡Impresión enviada!</translation>
    </message>
    <message>
        <source>Nenhum Material para visualizar a etiqueta!</source>
        <translation>¡No hay ningún material para la vista previa de la etiqueta!</translation>
    </message>
    <message>
        <source>O Layout não gerou nenhuma etiqueta para este Material!</source>
        <translation>¡El diseño no generó ninguna etiqueta para este material!</translation>
    </message>
    <message>
        <source>Visualização da Etiqueta</source>
        <translation>Vista previa de la etiqueta</translation>
    </message>
    <message>
        <source>Atenção! Verifique o Layout %1 informado nos &quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;, ele não foi encontrado.</source>
        <translation>¡Atención! Verifique el diseño %1 indicado en &quot;Parámetros de materiales -&gt; pestaña General -&gt; Diseño de etiqueta de material&quot; (&quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;): no fue encontrado.</translation>
    </message>
    <message>
        <source>Layout (%1) encontra-se inativo!!</source>
        <translation>¡El diseño (%1) está inactivo!</translation>
    </message>
    <message>
        <source>Atenção! Verifique o Layout %1 informado nos &quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;, ele não possui o parâmetro &quot;QUANTIDADE&quot;.</source>
        <translation>¡Atención! Verifique el diseño %1 indicado en &quot;Parámetros de materiales -&gt; pestaña General -&gt; Diseño de etiqueta de material&quot; (&quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;): no tiene el parámetro &quot;QUANTIDADE&quot;.</translation>
    </message>
    <message>
        <source>O Layout (%1) encontra-se inválido!%2Erro retornado: %3</source>
        <extracomment>%2 is a line break; %3 the server&apos;s error</extracomment>
        <translation>¡El diseño (%1) no es válido!%2Error devuelto: %3</translation>
    </message>
    <message>
        <source>Atenção! Verifique o Layout %1 informado nos &quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;, ele não possui o campo &quot;codigo_barras&quot;.</source>
        <translation>¡Atención! Verifique el diseño %1 indicado en &quot;Parámetros de materiales -&gt; pestaña General -&gt; Diseño de etiqueta de material&quot; (&quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;): no tiene el campo &quot;codigo_barras&quot;.</translation>
    </message>
    <message>
        <source>Atenção! Verifique o Layout %1 informado nos &quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;, ele no campo codigo_barras não possui os campos &quot;(2)&quot; e &quot;(Q)&quot;.</source>
        <translation>¡Atención! Verifique el diseño %1 indicado en &quot;Parámetros de materiales -&gt; pestaña General -&gt; Diseño de etiqueta de material&quot; (&quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;): su campo codigo_barras no tiene los campos &quot;(2)&quot; y &quot;(Q)&quot;.</translation>
    </message>
</context>
<context>
    <name>TF_ConferenciaFisicaRedespachoLiberar</name>
    <message>
        <source>Liberar Conferência Física</source>
        <translation>Registrar llegada para verificación física</translation>
    </message>
    <message>
        <source>&amp;Liberar</source>
        <translation>&amp;Registrar llegada</translation>
    </message>
    <message>
        <source>Placa Veículo</source>
        <translation>Placa del vehículo</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Liberação</source>
        <translation>Llegada</translation>
    </message>
    <message>
        <source>Chave Acesso</source>
        <translation>Clave de acceso</translation>
    </message>
    <message>
        <source>Ano OC</source>
        <translation>Año OC</translation>
    </message>
    <message>
        <source>Número OC</source>
        <translation>Número OC</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Atenção! %1 Por favor, verifique!</source>
        <translation>¡Atención! %1 Por favor, verifique.</translation>
    </message>
    <message>
        <source>Confirma a liberação das Ordens de Compra para Conferência Física?</source>
        <translation>¿Confirma el registro de llegada de las órdenes de compra para la verificación física?</translation>
    </message>
    <message>
        <source>Para Confirmar a Liberação é necessário informar os campos Placa Veículo, Motorista e preencher a Chave de Acesso em todas as Ordens de Compra!</source>
        <translation>Para confirmar la llegada es necesario ingresar los campos &quot;Placa del vehículo&quot; y &quot;Conductor&quot; y completar la clave de acceso en todas las órdenes de compra.</translation>
    </message>
    <message>
        <source>A Ordem de compra: %1%2não foi liberada porque a situação (no momento da liberação) encontra-se diferente de &quot;Aguardando Chegada&quot;.</source>
        <extracomment>%1 is a line break; %2 the order, a line break after it</extracomment>
        <translation>No se registró la llegada de la orden de compra: %1%2porque su estado (en el momento del registro) era distinto de &quot;Pendiente de llegada&quot;.</translation>
    </message>
    <message>
        <source>As Ordens de compra: %1%2não foram liberadas porque a situação (no momento da liberação) encontra-se diferente de &quot;Aguardando Chegada&quot;.</source>
        <extracomment>%1 is a line break; %2 the orders, one a line</extracomment>
        <translation>No se registró la llegada de las órdenes de compra: %1%2porque su estado (en el momento del registro) era distinto de &quot;Pendiente de llegada&quot;.</translation>
    </message>
    <message>
        <source>A liberação não foi gravada: a Ordem de compra %1 já foi liberada por outro usuário enquanto esta tela estava aberta.</source>
        <translation>La llegada no se guardó: otro usuario ya registró la llegada de la orden de compra %1 mientras esta pantalla estaba abierta.</translation>
    </message>
    <message>
        <source>A liberação não foi gravada: as Ordens de compra %1 já foram liberadas por outro usuário enquanto esta tela estava aberta.</source>
        <translation>La llegada no se guardó: otro usuario ya registró la llegada de las órdenes de compra %1 mientras esta pantalla estaba abierta.</translation>
    </message>
</context>
<context>
    <name>TGeraEtiquetaTesteira</name>
    <message>
        <source>Etiquetas : 1 de %1</source>
        <translation>Etiquetas: 1 de %1</translation>
    </message>
    <message>
        <source>Etiquetas Impressas: %1 de %2</source>
        <translation>Etiquetas impresas: %1 de %2</translation>
    </message>
    <message>
        <source>Problemas com a impressão da Etiqueta Pallet!</source>
        <translation>¡Problemas con la impresión de la etiqueta de pallet!</translation>
    </message>
</context>
<context>
    <name>TParametrosEtiquetaList</name>
    <message>
        <source>Tipo de dados %1 não suportado</source>
        <translation>Tipo de datos %1 no soportado</translation>
    </message>
    <message>
        <source>Layout Etiqueta (%1) não localizado. Por favor verifique.</source>
        <translation>Diseño de etiqueta (%1) no encontrado. Por favor, verifique.</translation>
    </message>
    <message>
        <source>O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>El campo Comando SQL del diseño de etiqueta (%1) está vacío. Por favor, verifique.</translation>
    </message>
    <message>
        <source>O campo Código ZPL %1 dpi do Layout Etiqueta (%2) está vazio. Por favor verifique.</source>
        <extracomment>%1 is the resolution (203, 300 or 600); %2 the layout&apos;s id</extracomment>
        <translation>El campo Código ZPL %1 dpi del diseño de etiqueta (%2) está vacío. Por favor, verifique.</translation>
    </message>
    <message>
        <source>Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão</source>
        <translation>El parámetro (%1) indicado en el SQL del diseño de etiqueta (%2) no está previsto en la rutina de impresión</translation>
    </message>
    <message>
        <source>Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3</source>
        <translation>Atención: problemas en el parámetro %1 con valor %2 y tipo de datos %3</translation>
    </message>
</context>
<context>
    <name>TelasConferencia</name>
    <message>
        <source>A tela %1 não está disponível nesta versão do módulo.</source>
        <translation>La pantalla %1 no está disponible en esta versión del módulo.</translation>
    </message>
</context>
<context>
    <name>U_EtiquetaZPL</name>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>¡Problemas al abrir la conexión con el puerto %1 de la impresora!</translation>
    </message>
</context>
<context>
    <name>VisualizacaoEtiqueta</name>
    <message>
        <source>Layout %1 (%2)</source>
        <extracomment>%1 is the layout&apos;s id; %2 &quot;principal&quot; or &quot;secundário&quot;</extracomment>
        <translation>Diseño %1 (%2)</translation>
    </message>
    <message>
        <source>secundário</source>
        <translation>secundario</translation>
    </message>
    <message>
        <source>principal</source>
        <translation>principal</translation>
    </message>
    <message>
        <source>%1: comandos não suportados na visualização: %2</source>
        <extracomment>%1 is the page&apos;s title; %2 the ZPL commands</extracomment>
        <translation>%1: comandos no soportados en la vista previa: %2</translation>
    </message>
    <message>
        <source>%1 etiquetas não foram mostradas: a visualização mostra no máximo %2 páginas e %3 milhões de pontos.</source>
        <extracomment>%1 is the number of labels; %2 the most pages; %3 the most dots, in millions</extracomment>
        <translation>No se mostraron %1 etiquetas: la vista previa muestra como máximo %2 páginas y %3 millones de puntos.</translation>
    </message>
</context>
<context>
    <name>ZplCodigoBarras</name>
    <message>
        <source>%1: FNC1 após &quot;%2&quot; não é necessário em GS1 e foi omitido</source>
        <extracomment>%1 is the bar code command; %2 the element string before the FNC1</extracomment>
        <translation>%1: FNC1 después de &quot;%2&quot; no es necesario en GS1 y se omitió</translation>
    </message>
    <message>
        <source>^BC: dígito de controle UCC só para dados numéricos</source>
        <translation>^BC: dígito de control UCC solo para datos numéricos</translation>
    </message>
    <message>
        <source>^BC: %1 não reproduzido(s)</source>
        <extracomment>%1 lists function characters (FNC2, FNC3, FNC4, SHIFT)</extracomment>
        <translation>^BC: %1 no reproducido(s)</translation>
    </message>
    <message>
        <source>^BC: subconjuntos escolhidos pelo libzint, não pelos códigos de invocação; os dados são os mesmos</source>
        <translation>^BC: subconjuntos elegidos por libzint, no por los códigos de invocación; los datos son los mismos</translation>
    </message>
    <message>
        <source>^BC: FNC1 fora do início não reproduzido</source>
        <translation>^BC: FNC1 fuera del inicio no reproducido</translation>
    </message>
    <message>
        <source>^BE: dados com mais de 12 dígitos; usados os 12 primeiros</source>
        <translation>^BE: datos con más de 12 dígitos; se usaron los 12 primeros</translation>
    </message>
    <message>
        <source>^BQ: modelo 1 desenhado como modelo 2</source>
        <translation>^BQ: modelo 1 dibujado como modelo 2</translation>
    </message>
    <message>
        <source>^BQ: modo de entrada manual; modos escolhidos pelo libzint</source>
        <translation>^BQ: modo de entrada manual; modos elegidos por libzint</translation>
    </message>
    <message>
        <source>^BQ: modo misto (D) não reproduzido</source>
        <translation>^BQ: modo mixto (D) no reproducido</translation>
    </message>
    <message>
        <source>^BQ: dados sem o prefixo de correção e modo (ex.: &quot;QA,&quot;)</source>
        <translation>^BQ: datos sin el prefijo de corrección y modo (ej.: &quot;QA,&quot;)</translation>
    </message>
    <message>
        <source>^BX: qualidade %1 desenhada como ECC 200</source>
        <translation>^BX: calidad %1 dibujada como ECC 200</translation>
    </message>
    <message>
        <source>^BX: %1 linhas x %2 colunas não é um tamanho ECC 200</source>
        <translation>^BX: %1 filas x %2 columnas no es un tamaño ECC 200</translation>
    </message>
    <message>
        <source>^BX: sequência %1 não reproduzida</source>
        <extracomment>%1 is an escape sequence of the field data, such as ~X</extracomment>
        <translation>^BX: secuencia %1 no reproducida</translation>
    </message>
    <message>
        <source>%1: código de barras não suportado</source>
        <translation>%1: código de barras no soportado</translation>
    </message>
    <message>
        <source>%1: sem dados</source>
        <translation>%1: sin datos</translation>
    </message>
    <message>
        <source>%1: símbolo maior que %2 pontos</source>
        <translation>%1: símbolo mayor que %2 puntos</translation>
    </message>
</context>
<context>
    <name>ZplRenderer</name>
    <message>
        <source>resolução %1 dpi desconhecida; usada 203</source>
        <translation>resolución de %1 dpi desconocida; se usó 203</translation>
    </message>
    <message>
        <source>outros avisos omitidos</source>
        <translation>otros avisos omitidos</translation>
    </message>
    <message>
        <source>^%1: parâmetro %2 &quot;%3&quot; não é um número; usado %4</source>
        <translation>^%1: el parámetro %2 &quot;%3&quot; no es un número; se usó %4</translation>
    </message>
    <message>
        <source>^%1: parâmetro %2 = %3 fora de %4..%5; usado %6</source>
        <translation>^%1: parámetro %2 = %3 fuera de %4..%5; se usó %6</translation>
    </message>
    <message>
        <source>&quot;%1&quot; sem comando</source>
        <translation>&quot;%1&quot; sin comando</translation>
    </message>
    <message>
        <source>comando incompleto &quot;%1%2&quot;</source>
        <translation>comando incompleto &quot;%1%2&quot;</translation>
    </message>
    <message>
        <source>etiqueta sem ^XZ no fim do texto</source>
        <translation>etiqueta sin ^XZ al final del texto</translation>
    </message>
    <message>
        <source>%1%2 sem caractere</source>
        <translation>%1%2 sin carácter</translation>
    </message>
    <message>
        <source>^XA antes do ^XZ da etiqueta anterior</source>
        <translation>^XA antes del ^XZ de la etiqueta anterior</translation>
    </message>
    <message>
        <source>^XZ sem ^XA</source>
        <translation>^XZ sin ^XA</translation>
    </message>
    <message>
        <source>^CI%1: tabela de caracteres não suportada; usada a 850</source>
        <translation>^CI%1: tabla de caracteres no soportada; se usó la 850</translation>
    </message>
    <message>
        <source>^%1 fora de ^XA..^XZ: ignorado</source>
        <translation>^%1 fuera de ^XA..^XZ: ignorado</translation>
    </message>
    <message>
        <source>^FD com mais de %1 bytes: cortado</source>
        <translation>^FD con más de %1 bytes: recortado</translation>
    </message>
    <message>
        <source>^%1: justificação à direita não suportada; campo à esquerda</source>
        <translation>^%1: justificación a la derecha no soportada; campo a la izquierda</translation>
    </message>
    <message>
        <source>^FW: orientação &quot;%1&quot; inválida</source>
        <translation>^FW: orientación &quot;%1&quot; no válida</translation>
    </message>
    <message>
        <source>^A sem fonte</source>
        <translation>^A sin fuente</translation>
    </message>
    <message>
        <source>^A: orientação &quot;%1&quot; inválida</source>
        <translation>^A: orientación &quot;%1&quot; no válida</translation>
    </message>
    <message>
        <source>^FB: justificação &quot;%1&quot; inválida</source>
        <translation>^FB: justificación &quot;%1&quot; no válida</translation>
    </message>
    <message>
        <source>^BY: razão &quot;%1&quot; fora de 2.0..3.0</source>
        <translation>^BY: relación &quot;%1&quot; fuera de 2.0..3.0</translation>
    </message>
    <message>
        <source>^FH: &quot;%1&quot; sem dois dígitos hexadecimais</source>
        <translation>^FH: &quot;%1&quot; sin dos dígitos hexadecimales</translation>
    </message>
    <message>
        <source>^B%1 sem ^FD</source>
        <translation>^B%1 sin ^FD</translation>
    </message>
    <message>
        <source>campo sem ^FS no fim da etiqueta</source>
        <translation>campo sin ^FS al final de la etiqueta</translation>
    </message>
    <message>
        <source>fonte %1 não residente; desenhada como a fonte 0</source>
        <translation>fuente %1 no residente; dibujada como la fuente 0</translation>
    </message>
    <message>
        <source>nenhuma fonte disponível: texto não desenhado</source>
        <translation>ninguna fuente disponible: texto no dibujado</translation>
    </message>
    <message>
        <source>fonte %1 ausente; usada %2</source>
        <extracomment>%1 is a font file; %2 the font family drawn instead</extracomment>
        <translation>fuente %1 ausente; se usó %2</translation>
    </message>
    <message>
        <source>nenhuma</source>
        <translation>ninguna</translation>
    </message>
    <message>
        <source>^GD: inclinação &quot;%1&quot; inválida</source>
        <translation>^GD: inclinación &quot;%1&quot; no válida</translation>
    </message>
    <message>
        <source>%1: cor &quot;%2&quot; inválida</source>
        <translation>%1: color &quot;%2&quot; no válido</translation>
    </message>
    <message>
        <source>%1: parâmetro %2 fora de -%3..%3</source>
        <translation>%1: parámetro %2 fuera de -%3..%3</translation>
    </message>
    <message>
        <source>%1: símbolo maior que a etiqueta máxima; não desenhado</source>
        <translation>%1: símbolo mayor que la etiqueta máxima; no dibujado</translation>
    </message>
    <message>
        <source>etiquetas além de %1 milhões de pontos não foram desenhadas</source>
        <translation>las etiquetas más allá de %1 millones de puntos no se dibujaron</translation>
    </message>
    <message>
        <source>campos além do limite de área não foram desenhados</source>
        <translation>los campos más allá del límite de área no se dibujaron</translation>
    </message>
    <message>
        <source>campos além de %1 letras numa etiqueta não foram desenhados</source>
        <translation>los campos más allá de %1 letras en una etiqueta no se dibujaron</translation>
    </message>
    <message>
        <source>desenho de ZPL requer uma QGuiApplication</source>
        <translation>el dibujo de ZPL requiere una QGuiApplication</translation>
    </message>
</context>
<context>
    <name>db::Connection</name>
    <message>
        <source>A conexão com o banco de dados foi perdida e a operação não foi concluída. Tente novamente.</source>
        <translation>Se perdió la conexión con la base de datos y la operación no se completó. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>A operação foi interrompida por um conflito com outra operação simultânea e não foi concluída. Tente novamente.</source>
        <translation>La operación se interrumpió por un conflicto con otra operación simultánea y no se completó. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>A operação não foi concluída porque outro usuário está gravando os mesmos dados. Tente novamente.</source>
        <translation>La operación no se completó porque otro usuario está guardando los mismos datos. Inténtelo de nuevo.</translation>
    </message>
</context>
<context>
    <name>ui::BandedGridDelegate</name>
    <message>
        <source>Atenção! A quantidade %1 é maior que a permitida. Por favor, verifique!</source>
        <translation>¡Atención! La cantidad %1 es mayor que la permitida. Por favor, verifique.</translation>
    </message>
</context>
<context>
    <name>ui::PageViewer</name>
    <message>
        <source>Gerando páginas...</source>
        <translation>Generando páginas...</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
</context>
<context>
    <name>ui::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>****** Mensagem Exibida ******</source>
        <translation>****** Mensaje mostrado ******</translation>
    </message>
    <message>
        <source>****** Mensagem Técnica ******</source>
        <translation>****** Mensaje técnico ******</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados.</source>
        <translation>Sin conexión con la base de datos.</translation>
    </message>
</context>
<context>
    <name>ui::TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un título&gt;</translation>
    </message>
</context>
<context>
    <name>ui::TF_MensagemPadrao</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>ui::TF_PesquisaGlobal</name>
    <message>
        <source>Pesquisa</source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Comienza con</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina con</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
</context>
<context>
    <name>ui::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Buscar un registro</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>¡Indique uno de los estados, &quot;Activo&quot; o &quot;Inactivo&quot;!</translation>
    </message>
</context>
<context>
    <name>ui::TF_Preview</name>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página entera</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño normal</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Salvar &amp;PDF</source>
        <translation>Guardar &amp;PDF</translation>
    </message>
    <message>
        <source>Salvar o relatório em PDF</source>
        <translation>Guardar el informe en PDF</translation>
    </message>
    <message>
        <source>Salvar P&amp;NG</source>
        <translation>Guardar P&amp;NG</translation>
    </message>
    <message>
        <source>Salvar a página em PNG</source>
        <translation>Guardar la página en PNG</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página...</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a la página...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Salvar como PNG</source>
        <translation>Guardar como PNG</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>No se pudo guardar el archivo %1.</translation>
    </message>
    <message>
        <source>Salvar como PDF</source>
        <translation>Guardar como PDF</translation>
    </message>
</context>
<context>
    <name>ui::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Total:%1</source>
        <translation>Total: %1</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 a %2</translation>
    </message>
    <message>
        <source>Período: %1</source>
        <translation>Período: %1</translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Pág.: %1</translation>
    </message>
    <message>
        <source>Nenhuma impressora padrão instalada.</source>
        <translation>No hay ninguna impresora predeterminada instalada.</translation>
    </message>
</context>
<context>
    <name>ui::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
</context>
</TS>
