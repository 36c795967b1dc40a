<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>BandReport</name>
    <message>
        <source>Não foi possível iniciar a impressão.</source>
        <translation>Could not start printing.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>Could not write the file %1.</translation>
    </message>
</context>
<context>
    <name>ChaveNFe</name>
    <message>
        <source>Chave de Acesso deve possuir 44 dígitos</source>
        <translation>The access key must have 44 digits</translation>
    </message>
    <message>
        <source>Chave de Acesso possui caractere inválido na posição %1</source>
        <translation>The access key has an invalid character at position %1</translation>
    </message>
    <message>
        <source>Chave de Acesso Inválida!</source>
        <translation>Invalid access key!</translation>
    </message>
    <message>
        <source>Estado inválido</source>
        <translation>Invalid state</translation>
    </message>
    <message>
        <source>Mês Inválido</source>
        <translation>Invalid month</translation>
    </message>
    <message>
        <source>Ano Inválido</source>
        <translation>Invalid year</translation>
    </message>
    <message>
        <source>CNPJ/CPF inválido</source>
        <translation>Invalid CNPJ/CPF</translation>
    </message>
    <message>
        <source>Modelo inválido</source>
        <translation>Invalid model</translation>
    </message>
    <message>
        <source>Série inválida</source>
        <translation>Invalid series</translation>
    </message>
    <message>
        <source>Número inválido</source>
        <translation>Invalid number</translation>
    </message>
    <message>
        <source>Divergencia entre Chave de Acesso e Informação Digitada na Nota: </source>
        <translation>Mismatch between the access key and the information entered on the invoice: </translation>
    </message>
    <message>
        <source>Por Favor Corrija a Informação e Tente Novamente!</source>
        <translation>Please correct the information and try again!</translation>
    </message>
</context>
<context>
    <name>Exports</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server date/time is very different from the local computer.</translation>
    </message>
</context>
<context>
    <name>HandlerGuard</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>LabelJob</name>
    <message>
        <source>A conexão da etiqueta (%1) não está aberta.</source>
        <translation>The label connection (%1) is not open.</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !%1%2 - %3!%1%1</source>
        <extracomment>%1 is a line break; %2 the layout&apos;s id and %3 its description</extracomment>
        <translation>Error printing the label. Check the print layout!%1%2 - %3%1%1</translation>
    </message>
    <message>
        <source>Verifique a existência do Layout Informado(%1)!</source>
        <translation>Check that the layout entered (%1) exists!</translation>
    </message>
    <message>
        <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>The layout entered (%1) is inactive. Please check!</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3</source>
        <extracomment>%2 is one &quot;name = value&quot; line per parameter</extracomment>
        <translation>Label not printed; weigh again. Layout (%1). Parameters: %2Total parameters: %3</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão &quot;%1&quot;!</source>
        <translation>Problems reading the print file &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>Problems opening the connection to printer port %1!</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta %1 da impressora !</source>
        <translation>Problems opening printer port %1!</translation>
    </message>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>Problems sending data to the printer!</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>Problems closing the connection to the printer!</translation>
    </message>
    <message>
        <source>Código Técnico do Erro =&gt; %1</source>
        <translation>Technical error code =&gt; %1</translation>
    </message>
    <message>
        <source>Impressora Padrão não localizada !</source>
        <translation>Default printer not found!</translation>
    </message>
    <message>
        <source>Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da Impressora selecionando por exemplo a porta &quot;LPT1&quot;!</source>
        <translation>If there is no default printer, install one or print directly to the printer port, selecting for example port &quot;LPT1&quot;.</translation>
    </message>
    <message>
        <source>Problemas ao adicionar a impressão na fila de Impressão!</source>
        <translation>Problems adding the job to the print queue!</translation>
    </message>
    <message>
        <source>Problemas ao transferir dados da impressão para fila de Impressão!</source>
        <translation>Problems transferring the print data to the print queue!</translation>
    </message>
    <message>
        <source>Problemas ao escalonar impressão na fila de Impressão!</source>
        <translation>Problems scheduling the job in the print queue!</translation>
    </message>
    <message>
        <source>Problemas ao gerar Etiqueta Testeira! %1</source>
        <extracomment>%1 is a line break</extracomment>
        <translation>Problems generating the box label! %1</translation>
    </message>
    <message>
        <source>É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código =&gt; %1</source>
        <translation>The plant code (Código de Fábrica) must be set up in the production lines register (Cadastro de Linhas de Produção)! Line code =&gt; %1</translation>
    </message>
    <message>
        <source>Rastreabilidade Ativada para esta OP!%1%1Quantidade de Peças informada (%2) ultrapassou a quantidade restante possível(%3) em Relação a Matéria Prima que Entrou na Produção!</source>
        <extracomment>%1 is a line break</extracomment>
        <translation>Traceability enabled for this production order!%1%1The number of pieces entered (%2) exceeds the remaining quantity possible (%3) for the raw material that entered production.</translation>
    </message>
    <message>
        <source>Ordem de Produção não informada!%1É necessário Informar!</source>
        <extracomment>%1 is a line break</extracomment>
        <translation>Production order not entered!%1It must be entered.</translation>
    </message>
    <message>
        <source>Informe o Lote!</source>
        <translation>Enter the lot!</translation>
    </message>
    <message>
        <source>Informe o Produto!</source>
        <translation>Enter the product!</translation>
    </message>
    <message>
        <source>Informe a Quantidade de Peças!</source>
        <translation>Enter the number of pieces!</translation>
    </message>
    <message>
        <source>Tara inválida, não pode ser negativa!</source>
        <translation>Invalid tare, it cannot be negative!</translation>
    </message>
    <message>
        <source>Peso inválido!%1Peso 0(zerado)!</source>
        <extracomment>%1 is a line break</extracomment>
        <translation>Invalid weight!%1Weight 0 (zero).</translation>
    </message>
    <message>
        <source>Quantidade inferior à quantidade mínima exigida para cada caixa!%1( Mínimo: %2 )</source>
        <extracomment>%1 is a line break</extracomment>
        <translation>Quantity below the minimum required for each box!%1(Minimum: %2)</translation>
    </message>
    <message>
        <source>Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: %1 )</source>
        <translation>Quantity above the maximum allowed for each box! (Maximum: %1)</translation>
    </message>
    <message>
        <source>Item em Pausa!</source>
        <translation>Item paused!</translation>
    </message>
    <message>
        <source>Item já concluído!</source>
        <translation>Item already completed!</translation>
    </message>
    <message>
        <source>Operação não permitida! Já existe lançamento de produção manual para este produto %1 e OP %2 !</source>
        <translation>Operation not allowed! A manual production entry already exists for product %1 and production order %2.</translation>
    </message>
    <message>
        <source>Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!</source>
        <translation>The raw material return weight exceeded the item planned in the production order!</translation>
    </message>
    <message>
        <source>Idioma não cadastrado para o produto selecionado!</source>
        <translation>Language not registered for the selected product!</translation>
    </message>
    <message>
        <source>Peso inválido!%1Deve estar entre %2 e %3</source>
        <extracomment>%1 is a line break; %2 and %3 the weights</extracomment>
        <translation>Invalid weight!%1It must be between %2 and %3</translation>
    </message>
    <message>
        <source>Data de Produção(%2) inválida!!%1A maior data possível setada nos parâmetros de Materiais (parâmetro &quot;Dias Futuro Estoque&quot;) é %3.%1Altere o parâmetro ou modifique a data de produção na Ordem de Produção.</source>
        <extracomment>%1 is a line break; %2 and %3 dates</extracomment>
        <translation>Invalid production date (%2)!%1The latest date allowed by the setting &quot;Future Stock Days&quot; (&quot;Dias Futuro Estoque&quot;) of the Material Parameters (Parâmetros de Materiais) is %3.%1Change the setting or the production date in the production order.</translation>
    </message>
    <message>
        <source>Data de Validade(%1) inválida!!</source>
        <translation>Invalid expiry date (%1)!</translation>
    </message>
    <message>
        <source>Ordem de Produção não Iniciada pelo Controle de Produção!</source>
        <translation>Production order not started by production control!</translation>
    </message>
    <message>
        <source>Rendimento ativado!!!%1Produto %2 não possui &quot;parâmetro de rendimento&quot; cadastrado.%1Processo abortado!</source>
        <extracomment>%1 is a line break; %2 the product</extracomment>
        <translation>Yield enabled!%1Product %2 has no &quot;yield parameter&quot; registered.%1Process aborted.</translation>
    </message>
    <message>
        <source>Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: %1 Kg, Quantidade Produzida %2 Kg. Ordem de Recebimento %3 de %4 ID. Rastreio: %5</source>
        <translation>Attention! Insufficient balance to produce. Quantity received: %1 kg, quantity produced: %2 kg. Receiving order %3 of %4. Tracking ID: %5</translation>
    </message>
    <message>
        <source>Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que exista ao menos %1Kg lançados na Entrada da Produção !</source>
        <translation>Attention! There is no balance for the stock return. This operation needs at least %1 kg entered in the production input.</translation>
    </message>
</context>
<context>
    <name>LayoutSandbox</name>
    <message>
        <source>O comando SQL do Layout de Etiqueta passou do tempo limite de %1 ms.</source>
        <extracomment>%1 is the limit in milliseconds</extracomment>
        <translation>The label layout&apos;s SQL command ran past its time limit of %1 ms.</translation>
    </message>
    <message>
        <source>O comando SQL do Layout de Etiqueta não pode encerrar a transação.</source>
        <translation>The label layout&apos;s SQL command cannot end the transaction.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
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
        <translation>User: %1</translation>
    </message>
    <message>
        <source>Recibo Conferência Física Suprimentos</source>
        <translation>Supplies Receiving Receipt</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issue Date</translation>
    </message>
    <message>
        <source>Previsão Entrega</source>
        <translation>Expected Delivery</translation>
    </message>
    <message>
        <source>Ordem Compra</source>
        <translation>Purchase Order</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Fornecedor Compra</source>
        <translation>Order Supplier</translation>
    </message>
    <message>
        <source>Fornecedor Nota</source>
        <translation>Invoice Supplier</translation>
    </message>
    <message>
        <source>Chave Acesso NFe</source>
        <translation>NF-e Access Key</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Placa Veículo</source>
        <translation>License Plate</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Unidade</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Quantidade Conferida</source>
        <translation>Counted Qty</translation>
    </message>
    <message>
        <source>Emissão: %1</source>
        <translation>Issued: %1</translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Page: %1</translation>
    </message>
    <message>
        <source>Portaria</source>
        <translation>Gatehouse</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Warehouse</translation>
    </message>
</context>
<context>
    <name>RotinasBanco</name>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>Sequence %1 does not exist!</translation>
    </message>
    <message>
        <source>Tipo de dado inválido!</source>
        <translation>Invalid data type!</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
</context>
<context>
    <name>SearchCondition</name>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
</context>
<context>
    <name>SituacaoConferencia</name>
    <message>
        <source>Aguardando Chegada</source>
        <translation>Awaiting Arrival</translation>
    </message>
    <message>
        <source>Liberado</source>
        <translation>Checked In</translation>
    </message>
    <message>
        <source>Em Conferência</source>
        <translation>Counting</translation>
    </message>
    <message>
        <source>Conferido</source>
        <translation>Counted</translation>
    </message>
    <message>
        <source>Concluído</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>Aguardando</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Conferência Física</source>
        <translation>Counting</translation>
    </message>
    <message>
        <source>Aceito</source>
        <translation>Accepted</translation>
    </message>
    <message>
        <source>Recusado</source>
        <translation>Rejected</translation>
    </message>
    <message>
        <source>Aberta</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Fechada</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Cancelada</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Divergência</source>
        <translation>Discrepancy</translation>
    </message>
    <message>
        <source>Advertência</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Denegada</source>
        <translation>Denied</translation>
    </message>
    <message>
        <source>A Ordem de Compra %1 está sendo gravada por outro usuário e nada foi gravado. Tente novamente.</source>
        <translation>Purchase order %1 is being saved by another user, so nothing was saved. Please try again.</translation>
    </message>
</context>
<context>
    <name>TDataModule_Library</name>
    <message>
        <source>O banco de dados do módulo (Data_Base) não está disponível.</source>
        <translation>The module&apos;s database (Data_Base) is not available.</translation>
    </message>
</context>
<context>
    <name>TF_ConferenciaFisicaRedespacho</name>
    <message>
        <source>Conferência Física de Suprimentos</source>
        <translation>Supplies Receiving</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Imprimir Etiqueta</source>
        <translation>&amp;Print Label</translation>
    </message>
    <message>
        <source>&amp;Conferir</source>
        <translation>&amp;Count</translation>
    </message>
    <message>
        <source>&amp;Recibo</source>
        <translation>&amp;Receipt</translation>
    </message>
    <message>
        <source>Local de Entrega</source>
        <translation>Delivery Location</translation>
    </message>
    <message>
        <source>Previsão Entrega</source>
        <translation>Expected Delivery</translation>
    </message>
    <message>
        <source>Compras</source>
        <translation>Purchases</translation>
    </message>
    <message>
        <source>Redespachos</source>
        <translation>Redispatches</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Selecionar &quot;Todos&quot; com mesma situação do registro posicionado</source>
        <translation>Select &quot;All&quot; with the same status as the current record</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Desfazer Li&amp;beração</source>
        <translation>&amp;Undo Check-in</translation>
    </message>
    <message>
        <source>Li&amp;berar</source>
        <translation>Check &amp;In</translation>
    </message>
    <message>
        <source>Data Final deve ser maior que a Data Inicial!</source>
        <translation>The end date must be later than the start date!</translation>
    </message>
    <message>
        <source>Não é permitido selecionar Ordens de Compra com situações diferentes!</source>
        <translation>Purchase orders with different statuses cannot be selected together!</translation>
    </message>
    <message>
        <source>É necessário selecionar as Ordens de Compra que deseja desfazer a liberação!</source>
        <translation>Select the purchase orders whose check-in you want to undo!</translation>
    </message>
    <message>
        <source>Deseja desfazer a liberação das Ordens de Compra selecionadas?</source>
        <translation>Do you want to undo the check-in of the selected purchase orders?</translation>
    </message>
    <message>
        <source>É necessário selecionar as Ordens de Compra que deseja liberar!</source>
        <translation>Select the purchase orders you want to check in!</translation>
    </message>
    <message>
        <source>Ano</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issue Date</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Placa Veículo</source>
        <translation>License Plate</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Usuário Criação</source>
        <translation>Created By</translation>
    </message>
    <message>
        <source>Data Criação</source>
        <translation>Created On</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Situação Nota</source>
        <translation>Invoice Status</translation>
    </message>
    <message>
        <source>Ordem de Compra</source>
        <translation>Purchase Order</translation>
    </message>
    <message>
        <source>Liberação</source>
        <translation>Check-in</translation>
    </message>
    <message>
        <source>Conferência Física</source>
        <translation>Receiving Count</translation>
    </message>
    <message>
        <source>Fechamento</source>
        <translation>Closing</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Razão Social</source>
        <translation>Company Name</translation>
    </message>
    <message>
        <source>Chegada</source>
        <translation>Arrival</translation>
    </message>
    <message>
        <source>Redespacho</source>
        <translation>Redispatch</translation>
    </message>
    <message>
        <source>Processamento concluído!%1Não foi possível desfazer a Liberação da Ordem de compra: %1%2porque já passou pela Conferência Física!</source>
        <extracomment>%1 is a line break; %2 the order, a line break after it</extracomment>
        <translation>Processing completed.%1Could not undo the check-in of purchase order: %1%2because it has already gone through the receiving count!</translation>
    </message>
    <message>
        <source>Processamento concluído!%1Não foi possível desfazer a Liberação das Ordens de compra: %1%2porque já passaram pela Conferência Física!</source>
        <extracomment>%1 is a line break; %2 the orders, one a line</extracomment>
        <translation>Processing completed.%1Could not undo the check-in of purchase orders: %1%2because they have already gone through the receiving count!</translation>
    </message>
</context>
<context>
    <name>TF_ConferenciaFisicaRedespachoComprasDetalhe</name>
    <message>
        <source>A tela principal da Conferência Física não está aberta.</source>
        <translation>The Supplies Receiving main screen is not open.</translation>
    </message>
    <message>
        <source>Localizar Material</source>
        <translation>Find Material</translation>
    </message>
    <message>
        <source>Localizar Unidade de Medida</source>
        <translation>Find Unit of Measure</translation>
    </message>
    <message>
        <source>Detalhes Conferência Física de Suprimentos</source>
        <translation>Supplies Receiving Details</translation>
    </message>
    <message>
        <source>&amp;Gravar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Conferido</source>
        <translation>&amp;Finish Count</translation>
    </message>
    <message>
        <source>&amp;Reabrir</source>
        <translation>Re&amp;open</translation>
    </message>
    <message>
        <source>&amp;Recibo</source>
        <translation>&amp;Receipt</translation>
    </message>
    <message>
        <source>   Ordem Compra   </source>
        <translation>   Purchase Order   </translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issue Date</translation>
    </message>
    <message>
        <source>Previsão de Entrega</source>
        <translation>Expected Delivery</translation>
    </message>
    <message>
        <source>Fornecedor Compra</source>
        <translation>Order Supplier</translation>
    </message>
    <message>
        <source>Fornecedor Nota</source>
        <translation>Invoice Supplier</translation>
    </message>
    <message>
        <source>Chave de Acesso NFe</source>
        <translation>NF-e Access Key</translation>
    </message>
    <message>
        <source>Placa Veículo</source>
        <translation>License Plate</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Unidade</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Quantidade Conferida</source>
        <translation>Counted Qty</translation>
    </message>
    <message>
        <source>Incluir itens não previstos na Ordem de Compra</source>
        <translation>Add items not planned in the purchase order</translation>
    </message>
    <message>
        <source>Excluir itens não previstos na Ordem de Compra</source>
        <translation>Delete items not planned in the purchase order</translation>
    </message>
    <message>
        <source>Lançamento manual</source>
        <translation>Manual entry</translation>
    </message>
    <message>
        <source>A Conferência Física da Ordem de Compra %1 não está disponível: a Ordem de Compra não está aprovada ou o seu Redespacho não foi aceito.</source>
        <translation>The receiving count of purchase order %1 is not available: the purchase order is not approved or its redispatch was not accepted.</translation>
    </message>
    <message>
        <source>Atenção! %1. Por favor, verifique!</source>
        <translation>Attention! %1. Please check.</translation>
    </message>
    <message>
        <source>Atenção! Não localizado uma entidade para o CNPJ/CPF da Chave de Acesso NFe (%1). Por favor, verifique!</source>
        <translation>Attention! No entity was found for the CNPJ/CPF of the NF-e access key (%1). Please check.</translation>
    </message>
    <message>
        <source>Atenção! Não foi possível Fechar a Conferência porque a Chave de Acesso não foi informada!</source>
        <translation>Attention! The count could not be finished because the access key was not entered.</translation>
    </message>
    <message>
        <source>Atenção! O Número do Documento deve ser informado!</source>
        <translation>Attention! The document number must be entered.</translation>
    </message>
    <message>
        <source>Atenção! A Série deve ser informada!</source>
        <translation>Attention! The series must be entered.</translation>
    </message>
    <message>
        <source>Não foi possível Fechar porque o Fornecedor da Nota não é o mesmo da Ordem de Compra ou não pertence a mesma Rede!</source>
        <translation>Could not finish the count because the invoice supplier is not the purchase order&apos;s supplier or does not belong to the same group!</translation>
    </message>
    <message>
        <source>Erro:%1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Operação não permitida! O Redespacho desta Ordem de Compra foi Recusado! </source>
        <translation>Operation not allowed! The redispatch of this purchase order was rejected. </translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Ordem de Compra é de Redespacho e não passou pela Tela de Controle para o Aceite!</source>
        <translation>Operation not allowed! This purchase order is a redispatch and has not gone through the control screen for acceptance.</translation>
    </message>
    <message>
        <source>Atenção! Nenhuma &quot;Quantidade Conferida&quot; foi informada!</source>
        <translation>Attention! No &quot;Counted Qty&quot; was entered.</translation>
    </message>
    <message>
        <source>Não é permitido excluir materiais originados da Ordem de Compra</source>
        <translation>Materials that come from the purchase order cannot be deleted</translation>
    </message>
    <message>
        <source>Confirma a exclusão do registro?</source>
        <translation>Delete this record?</translation>
    </message>
    <message>
        <source>A pesquisa de materiais não está disponível.</source>
        <translation>The material search is not available.</translation>
    </message>
    <message>
        <source>A pesquisa de unidades de medida não está disponível.</source>
        <translation>The unit of measure search is not available.</translation>
    </message>
    <message>
        <source>O material %1 - %2 já existe nesta conferência.</source>
        <translation>Material %1 - %2 is already in this count.</translation>
    </message>
    <message>
        <source>Material não encontrado.</source>
        <translation>Material not found.</translation>
    </message>
    <message>
        <source>Unidade de Medida não encontrada.</source>
        <translation>Unit of measure not found.</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>As quantidades não foram gravadas: a Conferência Física da Ordem de Compra %1 foi fechada por outro usuário enquanto esta tela estava aberta.</source>
        <translation>The quantities were not saved: the receiving count of purchase order %1 was finished by another user while this screen was open.</translation>
    </message>
    <message>
        <source>As quantidades não foram gravadas: outro usuário alterou a contagem desta Conferência Física enquanto esta tela estava aberta.%1%2%1As quantidades digitadas continuam na tela; grave de novo para substituir as do outro usuário.</source>
        <extracomment>%1 is a line break; %2 the materials another user saved, one a line, each with the count stored</extracomment>
        <translation>The quantities were not saved: another user changed the quantities of this receiving count while this screen was open.%1%2%1The quantities you entered are still on the screen; save again to replace the other user&apos;s.</translation>
    </message>
    <message>
        <source>sem quantidade</source>
        <translation>no quantity</translation>
    </message>
    <message>
        <source>excluído</source>
        <translation>deleted</translation>
    </message>
    <message>
        <source>A situação da Conferência Física da Ordem de Compra %1 foi alterada por outro usuário enquanto esta tela estava aberta.</source>
        <translation>The status of the receiving count of purchase order %1 was changed by another user while this screen was open.</translation>
    </message>
</context>
<context>
    <name>TF_ConferenciaFisicaRedespachoDetalhe</name>
    <message>
        <source>Detalhes Conferência Física de Suprimentos</source>
        <translation>Supplies Receiving Details</translation>
    </message>
    <message>
        <source>&amp;Reabrir</source>
        <translation>Re&amp;open</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issue Date</translation>
    </message>
    <message>
        <source>Previsão de Entrega</source>
        <translation>Expected Delivery</translation>
    </message>
    <message>
        <source>Ordem Compra</source>
        <translation>Purchase Order</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Unidade</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Quantidade Conferida</source>
        <translation>Counted Qty</translation>
    </message>
</context>
<context>
    <name>TF_ConferenciaFisicaRedespachoImprimeEtiqueta</name>
    <message>
        <source>Prefixo 2</source>
        <translation>Prefix 2</translation>
    </message>
    <message>
        <source>Simples</source>
        <translation>Simple</translation>
    </message>
    <message>
        <source>Detalhes Conferência Física de Suprimentos</source>
        <translation>Supplies Receiving Details</translation>
    </message>
    <message>
        <source>&amp;Imprimir</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>Pre&amp;view</translation>
    </message>
    <message>
        <source>Visualizar a próxima etiqueta do material</source>
        <translation>Preview the material&apos;s next label</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issue Date</translation>
    </message>
    <message>
        <source>Previsão de Entrega</source>
        <translation>Expected Delivery</translation>
    </message>
    <message>
        <source>Ordem Compra</source>
        <translation>Purchase Order</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Recepção Física de Material</source>
        <translation>Received Material</translation>
    </message>
    <message>
        <source>Etiqueta</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Unidade</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Conferido</source>
        <translation>Counted</translation>
    </message>
    <message>
        <source>Peças</source>
        <translation>Pieces</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Atenção! Não é permitido informar mais do que uma Peça para Etiquetas Simples.</source>
        <translation>Attention! No more than one piece can be entered for simple labels.</translation>
    </message>
    <message>
        <source>Atenção! A quantidade de Peças deve ser maior que zero.</source>
        <translation>Attention! The number of pieces must be greater than zero.</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>The print port was not selected!</translation>
    </message>
    <message>
        <source>Nenhum Material foi selecionado para impressão!</source>
        <translation>No material was selected for printing!</translation>
    </message>
    <message>
        <source>Deseja enviar os dados para impressora?</source>
        <translation>Send the data to the printer?</translation>
    </message>
    <message>
        <source>Impressão enviada!</source>
        <translation>Print sent!</translation>
    </message>
    <message>
        <source>Nenhum Material para visualizar a etiqueta!</source>
        <translation>There is no material to preview a label for!</translation>
    </message>
    <message>
        <source>O Layout não gerou nenhuma etiqueta para este Material!</source>
        <translation>The layout generated no label for this material!</translation>
    </message>
    <message>
        <source>Visualização da Etiqueta</source>
        <translation>Label Preview</translation>
    </message>
    <message>
        <source>Atenção! Verifique o Layout %1 informado nos &quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;, ele não foi encontrado.</source>
        <translation>Attention! Check the layout %1 set in &quot;Material Parameters -&gt; General tab -&gt; Material Label Layout&quot; (&quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;): it was not found.</translation>
    </message>
    <message>
        <source>Layout (%1) encontra-se inativo!!</source>
        <translation>Layout (%1) is inactive!</translation>
    </message>
    <message>
        <source>Atenção! Verifique o Layout %1 informado nos &quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;, ele não possui o parâmetro &quot;QUANTIDADE&quot;.</source>
        <translation>Attention! Check the layout %1 set in &quot;Material Parameters -&gt; General tab -&gt; Material Label Layout&quot; (&quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;): it has no &quot;QUANTIDADE&quot; parameter.</translation>
    </message>
    <message>
        <source>O Layout (%1) encontra-se inválido!%2Erro retornado: %3</source>
        <extracomment>%2 is a line break; %3 the server&apos;s error</extracomment>
        <translation>Layout (%1) is invalid!%2Error returned: %3</translation>
    </message>
    <message>
        <source>Atenção! Verifique o Layout %1 informado nos &quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;, ele não possui o campo &quot;codigo_barras&quot;.</source>
        <translation>Attention! Check the layout %1 set in &quot;Material Parameters -&gt; General tab -&gt; Material Label Layout&quot; (&quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;): it has no &quot;codigo_barras&quot; field.</translation>
    </message>
    <message>
        <source>Atenção! Verifique o Layout %1 informado nos &quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;, ele no campo codigo_barras não possui os campos &quot;(2)&quot; e &quot;(Q)&quot;.</source>
        <translation>Attention! Check the layout %1 set in &quot;Material Parameters -&gt; General tab -&gt; Material Label Layout&quot; (&quot;Parâmetros de Materiais -&gt; aba Geral -&gt; Layout Etiqueta Material&quot;): its codigo_barras field lacks the &quot;(2)&quot; and &quot;(Q)&quot; fields.</translation>
    </message>
</context>
<context>
    <name>TF_ConferenciaFisicaRedespachoLiberar</name>
    <message>
        <source>Liberar Conferência Física</source>
        <translation>Check In for Receiving Count</translation>
    </message>
    <message>
        <source>&amp;Liberar</source>
        <translation>&amp;Check In</translation>
    </message>
    <message>
        <source>Placa Veículo</source>
        <translation>License Plate</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Liberação</source>
        <translation>Check-in</translation>
    </message>
    <message>
        <source>Chave Acesso</source>
        <translation>Access Key</translation>
    </message>
    <message>
        <source>Ano OC</source>
        <translation>PO Year</translation>
    </message>
    <message>
        <source>Número OC</source>
        <translation>PO Number</translation>
    </message>
    <message>
        <source>Fornecedor</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>Atenção! %1 Por favor, verifique!</source>
        <translation>Attention! %1 Please check.</translation>
    </message>
    <message>
        <source>Confirma a liberação das Ordens de Compra para Conferência Física?</source>
        <translation>Check in the purchase orders for the receiving count?</translation>
    </message>
    <message>
        <source>Para Confirmar a Liberação é necessário informar os campos Placa Veículo, Motorista e preencher a Chave de Acesso em todas as Ordens de Compra!</source>
        <translation>To confirm the check-in, enter &quot;License Plate&quot; and &quot;Driver&quot; and the access key of every purchase order!</translation>
    </message>
    <message>
        <source>A Ordem de compra: %1%2não foi liberada porque a situação (no momento da liberação) encontra-se diferente de &quot;Aguardando Chegada&quot;.</source>
        <extracomment>%1 is a line break; %2 the order, a line break after it</extracomment>
        <translation>Purchase order: %1%2was not checked in because its status (at the time of the check-in) is other than &quot;Awaiting Arrival&quot;.</translation>
    </message>
    <message>
        <source>As Ordens de compra: %1%2não foram liberadas porque a situação (no momento da liberação) encontra-se diferente de &quot;Aguardando Chegada&quot;.</source>
        <extracomment>%1 is a line break; %2 the orders, one a line</extracomment>
        <translation>Purchase orders: %1%2were not checked in because their status (at the time of the check-in) is other than &quot;Awaiting Arrival&quot;.</translation>
    </message>
    <message>
        <source>A liberação não foi gravada: a Ordem de compra %1 já foi liberada por outro usuário enquanto esta tela estava aberta.</source>
        <translation>The check-in was not saved: purchase order %1 was checked in by another user while this screen was open.</translation>
    </message>
    <message>
        <source>A liberação não foi gravada: as Ordens de compra %1 já foram liberadas por outro usuário enquanto esta tela estava aberta.</source>
        <translation>The check-in was not saved: purchase orders %1 were checked in by another user while this screen was open.</translation>
    </message>
</context>
<context>
    <name>TGeraEtiquetaTesteira</name>
    <message>
        <source>Etiquetas : 1 de %1</source>
        <translation>Labels: 1 of %1</translation>
    </message>
    <message>
        <source>Etiquetas Impressas: %1 de %2</source>
        <translation>Labels printed: %1 of %2</translation>
    </message>
    <message>
        <source>Problemas com a impressão da Etiqueta Pallet!</source>
        <translation>Problems printing the pallet label!</translation>
    </message>
</context>
<context>
    <name>TParametrosEtiquetaList</name>
    <message>
        <source>Tipo de dados %1 não suportado</source>
        <translation>Data type %1 not supported</translation>
    </message>
    <message>
        <source>Layout Etiqueta (%1) não localizado. Por favor verifique.</source>
        <translation>Label layout (%1) not found. Please check.</translation>
    </message>
    <message>
        <source>O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>The SQL command field (Comando SQL) of label layout (%1) is empty. Please check.</translation>
    </message>
    <message>
        <source>O campo Código ZPL %1 dpi do Layout Etiqueta (%2) está vazio. Por favor verifique.</source>
        <extracomment>%1 is the resolution (203, 300 or 600); %2 the layout&apos;s id</extracomment>
        <translation>The ZPL code field for %1 dpi (Código ZPL) of label layout (%2) is empty. Please check.</translation>
    </message>
    <message>
        <source>Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão</source>
        <translation>Parameter (%1) in the SQL of label layout (%2) is not provided by the print routine</translation>
    </message>
    <message>
        <source>Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3</source>
        <translation>Attention: problems with parameter %1 with value %2 and data type %3</translation>
    </message>
</context>
<context>
    <name>TelasConferencia</name>
    <message>
        <source>A tela %1 não está disponível nesta versão do módulo.</source>
        <translation>The screen %1 is not available in this version of the module.</translation>
    </message>
</context>
<context>
    <name>U_EtiquetaZPL</name>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>Problems opening the connection to printer port %1!</translation>
    </message>
</context>
<context>
    <name>VisualizacaoEtiqueta</name>
    <message>
        <source>Layout %1 (%2)</source>
        <extracomment>%1 is the layout&apos;s id; %2 &quot;principal&quot; or &quot;secundário&quot;</extracomment>
        <translation>Layout %1 (%2)</translation>
    </message>
    <message>
        <source>secundário</source>
        <translation>secondary</translation>
    </message>
    <message>
        <source>principal</source>
        <translation>primary</translation>
    </message>
    <message>
        <source>%1: comandos não suportados na visualização: %2</source>
        <extracomment>%1 is the page&apos;s title; %2 the ZPL commands</extracomment>
        <translation>%1: commands not supported in the preview: %2</translation>
    </message>
    <message>
        <source>%1 etiquetas não foram mostradas: a visualização mostra no máximo %2 páginas e %3 milhões de pontos.</source>
        <extracomment>%1 is the number of labels; %2 the most pages; %3 the most dots, in millions</extracomment>
        <translation>%1 labels were not shown: the preview shows at most %2 pages and %3 million dots.</translation>
    </message>
</context>
<context>
    <name>ZplCodigoBarras</name>
    <message>
        <source>%1: FNC1 após &quot;%2&quot; não é necessário em GS1 e foi omitido</source>
        <extracomment>%1 is the bar code command; %2 the element string before the FNC1</extracomment>
        <translation>%1: FNC1 after &quot;%2&quot; is not needed in GS1 and was left out</translation>
    </message>
    <message>
        <source>^BC: dígito de controle UCC só para dados numéricos</source>
        <translation>^BC: UCC check digit only for numeric data</translation>
    </message>
    <message>
        <source>^BC: %1 não reproduzido(s)</source>
        <extracomment>%1 lists function characters (FNC2, FNC3, FNC4, SHIFT)</extracomment>
        <translation>^BC: %1 not reproduced</translation>
    </message>
    <message>
        <source>^BC: subconjuntos escolhidos pelo libzint, não pelos códigos de invocação; os dados são os mesmos</source>
        <translation>^BC: subsets chosen by libzint, not by the invocation codes; the data is the same</translation>
    </message>
    <message>
        <source>^BC: FNC1 fora do início não reproduzido</source>
        <translation>^BC: FNC1 other than at the start not reproduced</translation>
    </message>
    <message>
        <source>^BE: dados com mais de 12 dígitos; usados os 12 primeiros</source>
        <translation>^BE: data longer than 12 digits; the first 12 used</translation>
    </message>
    <message>
        <source>^BQ: modelo 1 desenhado como modelo 2</source>
        <translation>^BQ: model 1 drawn as model 2</translation>
    </message>
    <message>
        <source>^BQ: modo de entrada manual; modos escolhidos pelo libzint</source>
        <translation>^BQ: manual input mode; modes chosen by libzint</translation>
    </message>
    <message>
        <source>^BQ: modo misto (D) não reproduzido</source>
        <translation>^BQ: mixed mode (D) not reproduced</translation>
    </message>
    <message>
        <source>^BQ: dados sem o prefixo de correção e modo (ex.: &quot;QA,&quot;)</source>
        <translation>^BQ: data without the error correction and mode prefix (e.g. &quot;QA,&quot;)</translation>
    </message>
    <message>
        <source>^BX: qualidade %1 desenhada como ECC 200</source>
        <translation>^BX: quality %1 drawn as ECC 200</translation>
    </message>
    <message>
        <source>^BX: %1 linhas x %2 colunas não é um tamanho ECC 200</source>
        <translation>^BX: %1 rows x %2 columns is not an ECC 200 size</translation>
    </message>
    <message>
        <source>^BX: sequência %1 não reproduzida</source>
        <extracomment>%1 is an escape sequence of the field data, such as ~X</extracomment>
        <translation>^BX: sequence %1 not reproduced</translation>
    </message>
    <message>
        <source>%1: código de barras não suportado</source>
        <translation>%1: bar code not supported</translation>
    </message>
    <message>
        <source>%1: sem dados</source>
        <translation>%1: no data</translation>
    </message>
    <message>
        <source>%1: símbolo maior que %2 pontos</source>
        <translation>%1: symbol larger than %2 dots</translation>
    </message>
</context>
<context>
    <name>ZplRenderer</name>
    <message>
        <source>resolução %1 dpi desconhecida; usada 203</source>
        <translation>unknown resolution of %1 dpi; 203 used</translation>
    </message>
    <message>
        <source>outros avisos omitidos</source>
        <translation>further notes omitted</translation>
    </message>
    <message>
        <source>^%1: parâmetro %2 &quot;%3&quot; não é um número; usado %4</source>
        <translation>^%1: parameter %2 &quot;%3&quot; is not a number; %4 used</translation>
    </message>
    <message>
        <source>^%1: parâmetro %2 = %3 fora de %4..%5; usado %6</source>
        <translation>^%1: parameter %2 = %3 outside %4..%5; %6 used</translation>
    </message>
    <message>
        <source>&quot;%1&quot; sem comando</source>
        <translation>&quot;%1&quot; without a command</translation>
    </message>
    <message>
        <source>comando incompleto &quot;%1%2&quot;</source>
        <translation>incomplete command &quot;%1%2&quot;</translation>
    </message>
    <message>
        <source>etiqueta sem ^XZ no fim do texto</source>
        <translation>label without ^XZ at the end of the text</translation>
    </message>
    <message>
        <source>%1%2 sem caractere</source>
        <translation>%1%2 without a character</translation>
    </message>
    <message>
        <source>^XA antes do ^XZ da etiqueta anterior</source>
        <translation>^XA before the ^XZ of the previous label</translation>
    </message>
    <message>
        <source>^XZ sem ^XA</source>
        <translation>^XZ without ^XA</translation>
    </message>
    <message>
        <source>^CI%1: tabela de caracteres não suportada; usada a 850</source>
        <translation>^CI%1: character set not supported; 850 used</translation>
    </message>
    <message>
        <source>^%1 fora de ^XA..^XZ: ignorado</source>
        <translation>^%1 outside ^XA..^XZ: ignored</translation>
    </message>
    <message>
        <source>^FD com mais de %1 bytes: cortado</source>
        <translation>^FD longer than %1 bytes: cut</translation>
    </message>
    <message>
        <source>^%1: justificação à direita não suportada; campo à esquerda</source>
        <translation>^%1: right justification not supported; field on the left</translation>
    </message>
    <message>
        <source>^FW: orientação &quot;%1&quot; inválida</source>
        <translation>^FW: invalid orientation &quot;%1&quot;</translation>
    </message>
    <message>
        <source>^A sem fonte</source>
        <translation>^A without a font</translation>
    </message>
    <message>
        <source>^A: orientação &quot;%1&quot; inválida</source>
        <translation>^A: invalid orientation &quot;%1&quot;</translation>
    </message>
    <message>
        <source>^FB: justificação &quot;%1&quot; inválida</source>
        <translation>^FB: invalid justification &quot;%1&quot;</translation>
    </message>
    <message>
        <source>^BY: razão &quot;%1&quot; fora de 2.0..3.0</source>
        <translation>^BY: ratio &quot;%1&quot; outside 2.0..3.0</translation>
    </message>
    <message>
        <source>^FH: &quot;%1&quot; sem dois dígitos hexadecimais</source>
        <translation>^FH: &quot;%1&quot; without two hexadecimal digits</translation>
    </message>
    <message>
        <source>^B%1 sem ^FD</source>
        <translation>^B%1 without ^FD</translation>
    </message>
    <message>
        <source>campo sem ^FS no fim da etiqueta</source>
        <translation>field without ^FS at the end of the label</translation>
    </message>
    <message>
        <source>fonte %1 não residente; desenhada como a fonte 0</source>
        <translation>font %1 not resident; drawn as font 0</translation>
    </message>
    <message>
        <source>nenhuma fonte disponível: texto não desenhado</source>
        <translation>no font available: text not drawn</translation>
    </message>
    <message>
        <source>fonte %1 ausente; usada %2</source>
        <extracomment>%1 is a font file; %2 the font family drawn instead</extracomment>
        <translation>font %1 missing; %2 used</translation>
    </message>
    <message>
        <source>nenhuma</source>
        <translation>none</translation>
    </message>
    <message>
        <source>^GD: inclinação &quot;%1&quot; inválida</source>
        <translation>^GD: invalid slant &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1: cor &quot;%2&quot; inválida</source>
        <translation>%1: invalid color &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1: parâmetro %2 fora de -%3..%3</source>
        <translation>%1: parameter %2 outside -%3..%3</translation>
    </message>
    <message>
        <source>%1: símbolo maior que a etiqueta máxima; não desenhado</source>
        <translation>%1: symbol larger than the largest label; not drawn</translation>
    </message>
    <message>
        <source>etiquetas além de %1 milhões de pontos não foram desenhadas</source>
        <translation>labels beyond %1 million dots were not drawn</translation>
    </message>
    <message>
        <source>campos além do limite de área não foram desenhados</source>
        <translation>fields beyond the area limit were not drawn</translation>
    </message>
    <message>
        <source>campos além de %1 letras numa etiqueta não foram desenhados</source>
        <translation>fields beyond %1 letters on a label were not drawn</translation>
    </message>
    <message>
        <source>desenho de ZPL requer uma QGuiApplication</source>
        <translation>drawing ZPL requires a QGuiApplication</translation>
    </message>
</context>
<context>
    <name>db::Connection</name>
    <message>
        <source>A conexão com o banco de dados foi perdida e a operação não foi concluída. Tente novamente.</source>
        <translation>The connection to the database was lost and the operation was not completed. Please try again.</translation>
    </message>
    <message>
        <source>A operação foi interrompida por um conflito com outra operação simultânea e não foi concluída. Tente novamente.</source>
        <translation>The operation was interrupted by a conflict with another operation at the same time and was not completed. Please try again.</translation>
    </message>
    <message>
        <source>A operação não foi concluída porque outro usuário está gravando os mesmos dados. Tente novamente.</source>
        <translation>The operation was not completed because another user is saving the same data. Please try again.</translation>
    </message>
</context>
<context>
    <name>ui::BandedGridDelegate</name>
    <message>
        <source>Atenção! A quantidade %1 é maior que a permitida. Por favor, verifique!</source>
        <translation>Attention! The quantity %1 is larger than allowed. Please check.</translation>
    </message>
</context>
<context>
    <name>ui::PageViewer</name>
    <message>
        <source>Gerando páginas...</source>
        <translation>Generating pages...</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>ui::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>****** Mensagem Exibida ******</source>
        <translation>****** Message Shown ******</translation>
    </message>
    <message>
        <source>****** Mensagem Técnica ******</source>
        <translation>****** Technical Message ******</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados.</source>
        <translation>No connection to the database.</translation>
    </message>
</context>
<context>
    <name>ui::TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a Title&gt;</translation>
    </message>
</context>
<context>
    <name>ui::TF_MensagemPadrao</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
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
        <translation>Search</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>Filter error!</translation>
    </message>
</context>
<context>
    <name>ui::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Uppercase</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lowercase</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Identical</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the statuses, &quot;Active&quot; or &quot;Inactive&quot;!</translation>
    </message>
</context>
<context>
    <name>ui::TF_Preview</name>
    <message>
        <source>Largura da Página</source>
        <translation>Page Width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole Page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Normal Size</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Exit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Salvar &amp;PDF</source>
        <translation>Save P&amp;DF</translation>
    </message>
    <message>
        <source>Salvar o relatório em PDF</source>
        <translation>Save the report as PDF</translation>
    </message>
    <message>
        <source>Salvar P&amp;NG</source>
        <translation>Save PN&amp;G</translation>
    </message>
    <message>
        <source>Salvar a página em PNG</source>
        <translation>Save the page as PNG</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paging</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Salvar como PNG</source>
        <translation>Save as PNG</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>Could not write the file %1.</translation>
    </message>
    <message>
        <source>Salvar como PDF</source>
        <translation>Save as PDF</translation>
    </message>
</context>
<context>
    <name>ui::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Total:%1</source>
        <translation>Total: %1</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>Período: %1</source>
        <translation>Period: %1</translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Page: %1</translation>
    </message>
    <message>
        <source>Nenhuma impressora padrão instalada.</source>
        <translation>No default printer installed.</translation>
    </message>
</context>
<context>
    <name>ui::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Exit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
</TS>
