-- Numbers with decimal comma and thousands point, dates through their format, trimming.
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo)
  VALUES (900, 'Formatos', 'SELECT 1234567.891::numeric valor, :DATA_VALIDADE validade, :QUANTIDADE qtd', 1);
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
  VALUES (1, 900, 1, 0);
INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, elimina_espaco_vazio)
  VALUES (1, 1, 'V', '9G999G990D00', 0, 'VALOR', 1),
         (1, 2, 'C', NULL, 0, ' | ', 0),
         (1, 3, 'V', 'DD/MM/YYYY', 0, 'VALIDADE', 0),
         (1, 4, 'C', NULL, 0, '|', 0),
         (1, 5, 'V', '000', 0, 'QTD', 0);
