-- Demo data, part 3: what label printing needs. Bar-code output set-ups, a field layout (company
-- 1) and a ZPL template layout (company 7) for material labels, an inactive layout (company 100),
-- printer resolutions per workstation, box numbering, a production line, a few products.
--
-- Both label layouts have the same data query: one row for the material of :CODIGO_PRODUTO with
-- CODIGO_BARRAS "(2)" + material code + "(Q)" + quantity, as the label screen requires.

INSERT INTO norax_mat.material_saida_codbarras (codigo_material, codigo_empresa, tipo_codigo_barra)
VALUES
  (101, 1, 1), (102, 1, 0), (103, 1, 1), (104, 1, 0), (107, 1, 0), (112, 1, 0), (113, 1, 1),
  (101, 7, 1), (107, 7, 0), (114, 7, 0),
  (105, 100, 0);

INSERT INTO norax_ven.layout_exp
  (id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo, novo_layout,
   layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi)
VALUES
  (1, 'ETIQUETA MATERIAL ALMOXARIFADO (CAMPOS)', 'etiqueta', 'txt', 'ETQ', 1,
$sql$SELECT m.codigo_material,
       m.nome,
       m.codigo_unidade_medida,
       '(2)' || to_char(m.codigo_material, 'FM000000') || '(Q)' ||
         to_char(CAST(:QUANTIDADE AS numeric), 'FM0000') AS codigo_barras,
       CAST(:QUANTIDADE AS numeric) AS quantidade
  FROM norax_mat.material m
 WHERE m.codigo_material = CAST(:CODIGO_PRODUTO AS numeric)$sql$,
   1, 0, NULL, NULL, NULL),
  (2, 'ETIQUETA MATERIAL ALMOXARIFADO (ZPL)', 'etiqueta', 'zpl', 'ETQ', 1,
$sql$SELECT m.codigo_material,
       m.nome,
       m.codigo_unidade_medida,
       '(2)' || to_char(m.codigo_material, 'FM000000') || '(Q)' ||
         to_char(CAST(:QUANTIDADE AS numeric), 'FM0000') AS codigo_barras,
       CAST(:QUANTIDADE AS numeric) AS quantidade
  FROM norax_mat.material m
 WHERE m.codigo_material = CAST(:CODIGO_PRODUTO AS numeric)$sql$,
   1, 1,
$zpl$^XA^CI28
^FO30,30^A0N,34,34^FD<<NOME>>^FS
^FO30,80^A0N,26,26^FDCODIGO: <<CODIGO_MATERIAL>>  UNIDADE: <<CODIGO_UNIDADE_MEDIDA>>^FS
^FO30,120^BCN,90,Y,N,N^FD<<CODIGO_BARRAS>>^FS
^FO30,250^A0N,26,26^FDQUANTIDADE: <<QUANTIDADE>>^FS
^XZ$zpl$,
$zpl$^XA^CI28
^FO45,45^A0N,51,51^FD<<NOME>>^FS
^FO45,120^A0N,39,39^FDCODIGO: <<CODIGO_MATERIAL>>  UNIDADE: <<CODIGO_UNIDADE_MEDIDA>>^FS
^FO45,180^BCN,135,Y,N,N^FD<<CODIGO_BARRAS>>^FS
^FO45,375^A0N,39,39^FDQUANTIDADE: <<QUANTIDADE>>^FS
^XZ$zpl$,
$zpl$^XA^CI28
^FO90,90^A0N,102,102^FD<<NOME>>^FS
^FO90,240^A0N,78,78^FDCODIGO: <<CODIGO_MATERIAL>>  UNIDADE: <<CODIGO_UNIDADE_MEDIDA>>^FS
^FO90,360^BCN,270,Y,N,N^FD<<CODIGO_BARRAS>>^FS
^FO90,750^A0N,78,78^FDQUANTIDADE: <<QUANTIDADE>>^FS
^XZ$zpl$),
  (3, 'ETIQUETA MATERIAL (DESATIVADA)', 'etiqueta', 'txt', 'ETQ', 1,
   'SELECT 1 AS codigo_barras FROM norax_mat.material WHERE codigo_material = CAST(:QUANTIDADE AS numeric)',
   0, 0, NULL, NULL, NULL);
SELECT setval('norax_ven.sq_layout_exp', 3);

-- Records and fields of the field layout: one ZPL command per line. Record 3 is fixed-width.
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo,
                                           descricao)
VALUES
  (1, 1, 1, 0, 'INICIO'),
  (2, 1, 2, 0, 'NOME DO MATERIAL'),
  (3, 1, 3, 1, 'CODIGO E UNIDADE'),
  (4, 1, 4, 0, 'CODIGO DE BARRAS'),
  (5, 1, 5, 0, 'QUANTIDADE'),
  (6, 1, 6, 0, 'FIM');
SELECT setval('norax_ven.sq_layout_exp_registro', 6);

INSERT INTO norax_ven.layout_exp_campo
  (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome,
   elimina_espaco_vazio)
VALUES
  (1, 1, 1, 'C', NULL, 3, '^XA', 'INICIO', 1),
  (2, 2, 1, 'C', NULL, 21, '^FO30,30^A0N,34,34^FD', 'POSICAO NOME', 0),
  (3, 2, 2, 'V', NULL, 60, 'NOME', 'NOME', 1),
  (4, 2, 3, 'C', NULL, 3, '^FS', 'FIM CAMPO', 0),
  (5, 3, 1, 'C', NULL, 21, '^FO30,80^A0N,26,26^FD', 'POSICAO CODIGO', 0),
  (6, 3, 2, 'C', NULL, 8, 'CODIGO:', 'ROTULO CODIGO', 0),
  (7, 3, 3, 'V', 'FM000000', 8, 'CODIGO_MATERIAL', 'CODIGO', 0),
  (8, 3, 4, 'C', NULL, 9, 'UNIDADE:', 'ROTULO UNIDADE', 0),
  (9, 3, 5, 'V', NULL, 4, 'CODIGO_UNIDADE_MEDIDA', 'UNIDADE', 0),
  (10, 3, 6, 'C', NULL, 3, '^FS', 'FIM CAMPO', 0),
  (11, 4, 1, 'C', NULL, 26, '^FO30,120^BCN,90,Y,N,N^FD', 'POSICAO BARRAS', 0),
  (12, 4, 2, 'V', NULL, 30, 'CODIGO_BARRAS', 'CODIGO DE BARRAS', 1),
  (13, 4, 3, 'C', NULL, 3, '^FS', 'FIM CAMPO', 0),
  (14, 5, 1, 'C', NULL, 34, '^FO30,250^A0N,26,26^FDQUANTIDADE: ', 'POSICAO QUANTIDADE', 0),
  (15, 5, 2, 'V', 'FM999G990D000', 12, 'QUANTIDADE', 'QUANTIDADE', 1),
  (16, 5, 3, 'C', NULL, 3, '^FS', 'FIM CAMPO', 0),
  (17, 6, 1, 'C', NULL, 3, '^XZ', 'FIM', 1);
SELECT setval('norax_ven.sq_layout_exp_campo', 17);

INSERT INTO norax_mat.parametro_materiais (codigo_empresa, id_layout_etq_material,
                                           dias_futuros_estoque)
VALUES (1, 1, 0), (7, 2, 2), (100, 3, 0);

-- Printer resolution per company and workstation ('1' 203, '2' 300, '3' 600 dpi); the
-- workstation name is the computer name in upper case.
INSERT INTO norax_pcp.parametro_balanca (codigo_empresa, estacao, resolucao_impressora_zebra)
VALUES
  (1, 'ESTACAO01', '1'),
  (1, 'ESTACAO02', '2'),
  (7, 'ESTACAO01', '3'),
  (7, 'ESTACAO02', '1');

-- Box numbering: company 1 eight digits followed by the line's factory code; company 7 its own
-- pattern, no factory code.
INSERT INTO norax_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa,
                                                 imprime_empresa)
VALUES (1, NULL, 1), (7, '700000000', 0);

INSERT INTO norax_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao,
                                      codigo_fabrica, tipo_processo)
VALUES
  (1, 1, 'LINHA DESOSSA 1', '7', 'D'),
  (2, 1, 'LINHA MIUDOS', '12', 'M'),
  (3, 7, 'LINHA EMBALAGEM FILIAL 07', NULL, 'T');

INSERT INTO norax_pcp.familia (id_familia, descricao) VALUES (1, 'BOVINOS - CORTES TRASEIRO');
INSERT INTO norax_pcp.grupo (id_grupo, id_familia, descricao) VALUES (1, 1, 'CORTES NOBRES');

INSERT INTO norax_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material,
                               id_grupo, codigo_almoxarifado, codigo_unidade_medida, tipo_peca)
VALUES
  (1, '10001', 'PICANHA BOVINA RESFRIADA', NULL, 1, 1, 'KG', 'PIC'),
  (2, '10002', 'CONTRAFILE BOVINO RESFRIADO', NULL, 1, 1, 'KG', 'CTF');

INSERT INTO norax_ven.produto_pcp (sequencial_produto, id_idioma, descricao) VALUES
  (1, 1, 'PICANHA BOVINA RESFRIADA'),
  (1, 3, 'CHILLED BEEF RUMP CAP'),
  (2, 1, 'CONTRAFILE BOVINO RESFRIADO');

INSERT INTO norax_pcp.parametro_lote (numero_lote, descricao, data_inicio)
VALUES (1, 'LOTE PADRAO', date_trunc('day', norax.sysdate()) - interval '30 days');
