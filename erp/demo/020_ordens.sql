-- Demo data, part 2: purchase orders around the day the demo is loaded, with conferences,
-- releases and entry invoices giving every purchase situation of the main list, and redispatch
-- orders in every redispatch situation. Dates are relative to the loading day (D below is that
-- day at midnight, the expected delivery dates the lists filter on).
--
-- Company 1, expected delivery today (year = the current year):
--   1001, 1002  "Aguardando Chegada": no conference yet
--   1003, 1004  released together on one truck with the conference of 1003: 1003 "Em
--               Conferência" (its conference 'E' and release row), 1004 "Liberado" (release
--               row only, carrying the conference id of 1003)
--   1005        "Em Conferência": released, conference 'E', partly counted
--   1006        "Conferido": conference 'F', invoice of a branch of the order's supplier, not
--               yet registered as entry invoice
--   1007        "Conferido": conference 'F', entry invoice open ('A'), with two hand-added items
--   1008        "Concluído": conference 'C', entry invoice closed ('F')
--   1009        "Em Conferência": conference 'C' whose entry invoice is still open, released
--   1010        "Aguardando Chegada": conference 'A' of partial-receipt origin
--   1011        listed twice: an older conference 'C' ("Concluído") and a newer one 'E'
--               ("Em Conferência")
--   1012        not approved: never listed
-- Company 1, other days: 1013 yesterday and 1017 two days ago (Conferido, entry invoice of a
-- supplier without accounting account), 1014 and 1015 tomorrow, 1016 in two days.
-- Company 7: 1020 (Aguardando Chegada), 1021 (Em Conferência). Company 100: 1030.
-- Redispatch orders of company 1, today: 1040 null and 1041 'P' ("Aguardando"), 1042 'F' with
-- closing user and date ("Conferência Física"), 1043 'F' without closing date (shown under no
-- situation filter), 1044 'A' ("Aceito", also a purchase "Aguardando Chegada"), 1045 'R'
-- ("Recusado"), 1046 'C' ("Concluído", also a purchase "Concluído").

-- NF-e access key: state, year and month, issuer CNPJ, model, series, number, emission type 1,
-- numeric code, and the modulo-11 check digit (weights 2 to 9 from the right).
CREATE FUNCTION pg_temp.chave_nfe(p_uf int, p_data timestamp, p_cnpj text, p_serie int,
                                  p_numero int, p_codigo int) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  k text := lpad(p_uf::text, 2, '0') || to_char(p_data, 'YYMM') || lpad(p_cnpj, 14, '0') || '55' ||
            lpad(p_serie::text, 3, '0') || lpad(p_numero::text, 9, '0') || '1' ||
            lpad(p_codigo::text, 8, '0');
  soma int := 0;
  peso int := 2;
  resto int;
BEGIN
  FOR i IN REVERSE length(k)..1 LOOP
    soma := soma + substr(k, i, 1)::int * peso;
    peso := CASE WHEN peso = 9 THEN 2 ELSE peso + 1 END;
  END LOOP;
  resto := soma % 11;
  RETURN k || CASE WHEN resto < 2 THEN 0 ELSE 11 - resto END;
END $$;

CREATE FUNCTION pg_temp.cnpj_fornecedor(p_codigo numeric) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT cgc FROM norax_mat.fornecedor WHERE codigo_fornecedor = p_codigo
$$;

DO $$
DECLARE
  d timestamp := date_trunc('day', norax.sysdate());
  y numeric := extract(year FROM norax.sysdate());
  u text := 'COMPRADOR';
  c numeric;
  c_old numeric;
  ne numeric;
  k text;
BEGIN
  -- Orders: (number, company, supplier, days from today, approved, redispatch, situation,
  -- delivery place, remark).
  INSERT INTO norax_mat.ordem_compra
    (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor, numero_ordem,
     data_emissao, data_aprovado, aprovado, data_criacao, usuario_criacao, data_faturamento,
     previsao_entrega, direta, observacao, sequencial_local_entrega, sequencial_transportadora,
     redespacho, situacao_redespacho)
  SELECT y, o.numero, o.empresa, o.fornecedor, 'OC-' || o.numero,
         d + (o.dias - 10) * interval '1 day' + interval '9 hours',
         CASE WHEN o.aprovado = 'S' THEN d + (o.dias - 9) * interval '1 day' + interval '14 hours' END,
         o.aprovado,
         d + (o.dias - 10) * interval '1 day' + interval '8 hours 30 minutes', u,
         d + (o.dias - 2) * interval '1 day',
         d + o.dias * interval '1 day', 0, o.observacao, o.local_entrega, o.transportadora,
         o.redespacho, o.situacao
    FROM (VALUES
      (1001, 1, 1, 0, 'S', 0, NULL, 1, 5, 'ENTREGA ATE AS 16H'),
      (1002, 1, 3, 0, 'S', 0, NULL, 1, NULL, NULL),
      (1003, 1, 1, 0, 'S', 0, NULL, 2, 5, NULL),
      (1004, 1, 4, 0, 'S', 0, NULL, 1, 5, 'MESMO CAMINHAO DA OC 1003'),
      (1005, 1, 3, 0, 'S', 0, NULL, 1, NULL, NULL),
      (1006, 1, 1, 0, 'S', 0, NULL, 2, NULL, 'FATURADO PELA FILIAL SC'),
      (1007, 1, 3, 0, 'S', 0, NULL, 1, NULL, NULL),
      (1008, 1, 1, 0, 'S', 0, NULL, 2, 5, NULL),
      (1009, 1, 4, 0, 'S', 0, NULL, 1, NULL, NULL),
      (1010, 1, 6, 0, 'S', 0, NULL, 1, NULL, 'RECEBIMENTO PARCIAL'),
      (1011, 1, 1, 0, 'S', 0, NULL, 2, 5, 'SEGUNDA ENTREGA'),
      (1012, 1, 3, 0, 'N', 0, NULL, 1, NULL, 'AGUARDANDO APROVACAO'),
      (1013, 1, 4, -1, 'S', 0, NULL, 1, NULL, 'ATRASADA'),
      (1014, 1, 1, 1, 'S', 0, NULL, 2, NULL, NULL),
      (1015, 1, 3, 1, 'S', 0, NULL, 1, NULL, NULL),
      (1016, 1, 4, 2, 'S', 0, NULL, 1, NULL, NULL),
      (1017, 1, 7, -2, 'S', 0, NULL, 1, NULL, NULL),
      (1020, 7, 1, 0, 'S', 0, NULL, 3, NULL, NULL),
      (1021, 7, 3, 0, 'S', 0, NULL, 3, NULL, NULL),
      (1030, 100, 4, 0, 'S', 0, NULL, 4, NULL, NULL),
      (1040, 1, 1, 0, 'S', 1, NULL, 1, 5, 'REDESPACHO PARA FILIAL 07'),
      (1041, 1, 3, 0, 'S', 1, 'P', 1, NULL, 'REDESPACHO PARA FILIAL 07'),
      (1042, 1, 4, 0, 'S', 1, 'F', 1, 5, 'REDESPACHO PARA O CD'),
      (1043, 1, 1, 0, 'S', 1, 'F', 1, NULL, 'REDESPACHO PARA O CD'),
      (1044, 1, 3, 0, 'S', 1, 'A', 1, NULL, 'REDESPACHO ACEITO'),
      (1045, 1, 4, 0, 'S', 1, 'R', 1, NULL, 'REDESPACHO RECUSADO'),
      (1046, 1, 1, 0, 'S', 1, 'C', 2, 5, 'REDESPACHO CONCLUIDO')
    ) AS o(numero, empresa, fornecedor, dias, aprovado, redespacho, situacao, local_entrega,
           transportadora, observacao);

  UPDATE norax_mat.ordem_compra
     SET usuario_fechamento_redespacho = 'CONFERENTE',
         data_fechamento_redespacho = d,
         data_chegada_redespacho = d + interval '7 hours 40 minutes',
         documento_redespacho = 'CT-e 55' || numero_ordem_compra
   WHERE ano_ordem_compra = y AND numero_ordem_compra IN (1042, 1044, 1045, 1046);
  -- 1043 was closed by an older version that stored no closing date.
  UPDATE norax_mat.ordem_compra
     SET usuario_fechamento_redespacho = 'CONFERENTE',
         data_chegada_redespacho = d + interval '8 hours'
   WHERE ano_ordem_compra = y AND numero_ordem_compra = 1043;

  -- Ordered items (blind: only the conference procedure copies them).
  INSERT INTO norax_mat.item_ordem_compra
    (ano_ordem_compra, numero_ordem_compra, sequencial_item, codigo_material, quantidade,
     valor_unitario)
  SELECT y, i.numero, row_number() OVER (PARTITION BY i.numero ORDER BY i.material),
         i.material, i.quantidade, i.valor
    FROM (VALUES
      (1001, 101, 500, 4.35), (1001, 102, 40, 89.90), (1001, 112, 2000, 0.42),
      (1002, 107, 200, 12.80), (1002, 104, 1500, 1.15),
      (1003, 101, 300, 4.35), (1003, 113, 10, 310.00),
      (1004, 105, 600, 3.20), (1004, 106, 24, 45.00), (1004, 109, 50, 27.50),
      (1005, 107, 400, 12.80), (1005, 104, 2500.5, 1.15),
      (1006, 101, 250, 4.35), (1006, 103, 80, 35.00),
      (1007, 107, 120, 12.80),
      (1008, 102, 60, 89.90), (1008, 112, 1000, 0.42),
      (1009, 105, 300, 3.20), (1009, 106, 12, 45.00),
      (1010, 104, 800, 1.15),
      (1011, 101, 1000, 4.35), (1011, 103, 40, 35.00),
      (1012, 107, 50, 12.80),
      (1013, 105, 200, 3.20),
      (1014, 101, 400, 4.35), (1014, 102, 30, 89.90),
      (1015, 107, 90, 12.80),
      (1016, 106, 36, 45.00),
      (1017, 104, 3000, 1.15),
      (1020, 101, 150, 4.35), (1020, 114, 500, 1.90),
      (1021, 107, 60, 12.80), (1021, 114, 200, 1.90),
      (1030, 105, 100, 3.20),
      (1040, 101, 120, 4.35), (1040, 102, 10, 89.90),
      (1041, 107, 35, 12.80),
      (1042, 105, 80, 3.20), (1042, 106, 6, 45.00),
      (1043, 101, 60, 4.35),
      (1044, 104, 700, 1.15),
      (1045, 109, 25, 27.50),
      (1046, 101, 200, 4.35), (1046, 112, 800, 0.42)
    ) AS i(numero, material, quantidade, valor);

  -- 1003 and 1004 on one truck: the release generated the conference of 1003 (the current row)
  -- and wrote one release row per order with that conference id.
  c := norax_mat.gera_conferencia_fisica_oc(y, 1003, 0, 'E', NULL);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  VALUES
    (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 1003, c, 'ABC 1D23', 'JOAO PEREIRA',
     pg_temp.chave_nfe(42, d, pg_temp.cnpj_fornecedor(1), 1, 5501, 10550101), 'PORTARIA',
     d + interval '7 hours 15 minutes'),
    (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 1004, c, 'ABC 1D23', 'JOAO PEREIRA',
     pg_temp.chave_nfe(35, d, pg_temp.cnpj_fornecedor(4), 1, 9120, 20912001), 'PORTARIA',
     d + interval '7 hours 15 minutes');

  -- 1005: released on its own and partly counted.
  c := norax_mat.gera_conferencia_fisica_oc(y, 1005, 0, 'E', NULL);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 1005, c, 'QWE 4R56',
          'MARCOS ANTONIO LIMA',
          pg_temp.chave_nfe(41, d, pg_temp.cnpj_fornecedor(3), 1, 30211, 33021101), 'PORTARIA',
          d + interval '8 hours 5 minutes');
  UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 400
   WHERE id_conferencia_fisica_oc = c AND codigo_material = 107;

  -- 1006: counted and closed; the invoice came from the supplier's branch (same head office).
  c := norax_mat.gera_conferencia_fisica_oc(y, 1006, 0, 'E', NULL);
  k := pg_temp.chave_nfe(42, d, pg_temp.cnpj_fornecedor(2), 1, 777, 60077701);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 1006, c, 'RTY 7U89',
          'CARLOS EDUARDO SOUZA', k, 'PORTARIA', d + interval '6 hours 50 minutes');
  UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = quantidade_pedida
   WHERE id_conferencia_fisica_oc = c;
  UPDATE norax_mat.conferencia_fisica_oc
     SET situacao = 'F', numero_nota_entrada = 777, serie = '1', codigo_fornecedor_nota = 2,
         chave_acesso_nfe = k, usuario_fechamento = 'CONFERENTE',
         data_fechamento = d + interval '9 hours 20 minutes'
   WHERE id_conferencia_fisica_oc = c;

  -- 1007: closed, entry invoice registered and open; two items added by hand.
  k := pg_temp.chave_nfe(41, d, pg_temp.cnpj_fornecedor(3), 1, 30198, 33019801);
  INSERT INTO norax_mat.nota_entrada
    (nota_entrada, serie, codigo_fornecedor, codigo_empresa, situacao, data_emissao,
     data_entrada, chave_acesso_nfe, valor_total)
  VALUES (30198, '1', 3, 1, 'A', d - interval '1 day', d, k, 1536.00)
  RETURNING sequencial_nota_entrada INTO ne;
  c := norax_mat.gera_conferencia_fisica_oc(y, 1007, 0, 'E', NULL);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 1007, c, 'QWE 4R56',
          'MARCOS ANTONIO LIMA', k, 'PORTARIA', d + interval '8 hours 5 minutes');
  UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 118
   WHERE id_conferencia_fisica_oc = c;
  INSERT INTO norax_mat.item_conferencia_fisica_oc
    (id_item_conferencia_fisica_oc, id_conferencia_fisica_oc, ano_ordem_compra,
     numero_ordem_compra, codigo_material, quantidade_conferida, origem, nome_material,
     unidade_medida)
  VALUES
    (nextval('norax_mat.sq_item_conferencia_fisica_oc'), c, y, 1007, 112, 50, 'M', NULL, NULL),
    (nextval('norax_mat.sq_item_conferencia_fisica_oc'), c, y, 1007, 113, 2, 'M',
     'SACO VACUO 30X40 (AMOSTRA)', 'UN');
  UPDATE norax_mat.conferencia_fisica_oc
     SET situacao = 'F', numero_nota_entrada = 30198, serie = '1', codigo_fornecedor_nota = 3,
         chave_acesso_nfe = k, sequencial_nota_entrada = ne, usuario_fechamento = 'CONFERENTE',
         data_fechamento = d + interval '10 hours'
   WHERE id_conferencia_fisica_oc = c;

  -- 1008: concluded by the ERP, its entry invoice closed.
  k := pg_temp.chave_nfe(42, d, pg_temp.cnpj_fornecedor(1), 1, 5480, 10548001);
  INSERT INTO norax_mat.nota_entrada
    (nota_entrada, serie, codigo_fornecedor, codigo_empresa, situacao, data_emissao,
     data_entrada, chave_acesso_nfe, valor_total)
  VALUES (5480, '1', 1, 1, 'F', d - interval '2 days', d, k, 5814.00)
  RETURNING sequencial_nota_entrada INTO ne;
  c := norax_mat.gera_conferencia_fisica_oc(y, 1008, 0, 'E', NULL);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 1008, c, 'ABC 1D23',
          'JOAO PEREIRA', k, 'PORTARIA', d + interval '6 hours 30 minutes');
  UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = quantidade_pedida
   WHERE id_conferencia_fisica_oc = c;
  UPDATE norax_mat.conferencia_fisica_oc
     SET situacao = 'C', numero_nota_entrada = 5480, serie = '1', codigo_fornecedor_nota = 1,
         chave_acesso_nfe = k, sequencial_nota_entrada = ne, usuario_fechamento = 'CONFERENTE',
         data_fechamento = d + interval '7 hours 45 minutes'
   WHERE id_conferencia_fisica_oc = c;

  -- 1009: concluded by the ERP while its entry invoice is still open: "Em Conferência" in the
  -- list (it has a release row), "Conferido" in the detail.
  k := pg_temp.chave_nfe(35, d, pg_temp.cnpj_fornecedor(4), 2, 88, 20008801);
  INSERT INTO norax_mat.nota_entrada
    (nota_entrada, serie, codigo_fornecedor, codigo_empresa, situacao, data_emissao,
     data_entrada, chave_acesso_nfe, valor_total)
  VALUES (88, '2', 4, 1, 'A', d - interval '1 day', d, k, 1500.00)
  RETURNING sequencial_nota_entrada INTO ne;
  c := norax_mat.gera_conferencia_fisica_oc(y, 1009, 0, 'E', NULL);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 1009, c, 'ZXC 0V12',
          'PEDRO HENRIQUE ALVES', k, 'PORTARIA', d + interval '7 hours');
  UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = quantidade_pedida
   WHERE id_conferencia_fisica_oc = c;
  UPDATE norax_mat.conferencia_fisica_oc
     SET situacao = 'C', numero_nota_entrada = 88, serie = '2', codigo_fornecedor_nota = 4,
         chave_acesso_nfe = k, sequencial_nota_entrada = ne, usuario_fechamento = 'CONFERENTE',
         data_fechamento = d + interval '8 hours'
   WHERE id_conferencia_fisica_oc = c;

  -- 1010: a conference created by a partial receipt, waiting in 'A'.
  c := norax_mat.gera_conferencia_fisica_oc(y, 1010, 0, 'A', NULL);
  UPDATE norax_mat.conferencia_fisica_oc SET origem_receb_parcial = 1
   WHERE id_conferencia_fisica_oc = c;

  -- 1011: a first delivery concluded, a second one being counted.
  k := pg_temp.chave_nfe(42, d, pg_temp.cnpj_fornecedor(1), 1, 5390, 10539001);
  INSERT INTO norax_mat.nota_entrada
    (nota_entrada, serie, codigo_fornecedor, codigo_empresa, situacao, data_emissao,
     data_entrada, chave_acesso_nfe, valor_total)
  VALUES (5390, '1', 1, 1, 'F', d - interval '6 days', d - interval '5 days', k, 2175.00)
  RETURNING sequencial_nota_entrada INTO ne;
  c_old := norax_mat.gera_conferencia_fisica_oc(y, 1011, 0, 'E', NULL);
  UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 500
   WHERE id_conferencia_fisica_oc = c_old AND codigo_material = 101;
  UPDATE norax_mat.conferencia_fisica_oc
     SET situacao = 'C', numero_nota_entrada = 5390, serie = '1', codigo_fornecedor_nota = 1,
         chave_acesso_nfe = k, sequencial_nota_entrada = ne, usuario_fechamento = 'CONFERENTE',
         data_fechamento = d - interval '5 days' + interval '11 hours',
         data_criacao = d - interval '5 days' + interval '9 hours'
   WHERE id_conferencia_fisica_oc = c_old;
  c := norax_mat.gera_conferencia_fisica_oc(y, 1011, 0, 'E', NULL);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 1011, c, 'ABC 1D23',
          'JOAO PEREIRA', pg_temp.chave_nfe(42, d, pg_temp.cnpj_fornecedor(1), 1, 5502, 10550201),
          'PORTARIA', d + interval '7 hours 15 minutes');

  -- 1017 (two days ago): closed; its invoice, from a supplier without accounting account, is
  -- open. Closing that invoice makes the online accounting fail ("CTB_ONLINE").
  k := pg_temp.chave_nfe(33, d - interval '2 days', pg_temp.cnpj_fornecedor(7), 1, 1201, 70120101);
  INSERT INTO norax_mat.nota_entrada
    (nota_entrada, serie, codigo_fornecedor, codigo_empresa, situacao, data_emissao,
     data_entrada, chave_acesso_nfe, valor_total)
  VALUES (1201, '1', 7, 1, 'A', d - interval '3 days', d - interval '2 days', k, 3450.00)
  RETURNING sequencial_nota_entrada INTO ne;
  c := norax_mat.gera_conferencia_fisica_oc(y, 1017, 0, 'E', NULL);
  UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = 2980
   WHERE id_conferencia_fisica_oc = c;
  UPDATE norax_mat.conferencia_fisica_oc
     SET situacao = 'F', numero_nota_entrada = 1201, serie = '1', codigo_fornecedor_nota = 7,
         chave_acesso_nfe = k, sequencial_nota_entrada = ne, usuario_fechamento = 'CONFERENTE',
         data_fechamento = d - interval '2 days' + interval '10 hours',
         data_criacao = d - interval '2 days' + interval '8 hours'
   WHERE id_conferencia_fisica_oc = c;

  -- Company 7: 1021 released and being counted.
  c := norax_mat.gera_conferencia_fisica_oc(y, 1021, 0, 'E', NULL);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 1021, c, 'BRA 2E19',
          'ANTONIO FERREIRA', pg_temp.chave_nfe(41, d, pg_temp.cnpj_fornecedor(3), 1, 30250, 33025001),
          'PORTARIA', d + interval '9 hours');

  -- Redispatch counts: 1042 to 1046 have their count rows; 1042, 1044 to 1046 counted.
  PERFORM norax_mat.gera_ordem_compra_redespacho(y, n)
     FROM unnest(ARRAY[1042, 1043, 1044, 1045, 1046]) n;
  UPDATE norax_mat.ordem_compra_redespacho SET quantidade_conferida = quantidade
   WHERE ano_ordem_compra = y AND numero_ordem_compra IN (1042, 1044, 1045, 1046);
  UPDATE norax_mat.ordem_compra_redespacho SET quantidade_conferida = 58
   WHERE ano_ordem_compra = y AND numero_ordem_compra = 1043;

  -- 1046, accepted and concluded, went through its purchase conference too.
  k := pg_temp.chave_nfe(42, d, pg_temp.cnpj_fornecedor(1), 1, 5470, 10547001);
  INSERT INTO norax_mat.nota_entrada
    (nota_entrada, serie, codigo_fornecedor, codigo_empresa, situacao, data_emissao,
     data_entrada, chave_acesso_nfe, valor_total)
  VALUES (5470, '1', 1, 1, 'F', d - interval '3 days', d, k, 1206.00)
  RETURNING sequencial_nota_entrada INTO ne;
  c := norax_mat.gera_conferencia_fisica_oc(y, 1046, 0, 'E', NULL);
  UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = quantidade_pedida
   WHERE id_conferencia_fisica_oc = c;
  UPDATE norax_mat.conferencia_fisica_oc
     SET situacao = 'C', numero_nota_entrada = 5470, serie = '1', codigo_fornecedor_nota = 1,
         chave_acesso_nfe = k, sequencial_nota_entrada = ne, usuario_fechamento = 'CONFERENTE',
         data_fechamento = d + interval '8 hours 30 minutes'
   WHERE id_conferencia_fisica_oc = c;

  -- Entry invoices of other situations, not linked to a conference (the captions of the list).
  INSERT INTO norax_mat.nota_entrada
    (nota_entrada, serie, codigo_fornecedor, codigo_empresa, situacao, data_emissao,
     data_entrada, chave_acesso_nfe, valor_total)
  SELECT n.numero, '1', n.fornecedor, 1, n.situacao, d - interval '4 days', d - interval '3 days',
         pg_temp.chave_nfe(41, d, pg_temp.cnpj_fornecedor(n.fornecedor), 1, n.numero,
                           80000000 + n.numero),
         n.valor
    FROM (VALUES (30100, 3, 'C', 980.00), (30101, 3, 'D', 1210.40), (9050, 4, 'V', 640.00),
                 (9051, 4, 'R', 88.00)) AS n(numero, fornecedor, situacao, valor);
END $$;
