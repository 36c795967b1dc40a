-- Two records with the same order make one line, their fields in field order.
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo)
  VALUES (900, 'Mesma ordem', 'SELECT :CODIGO_PRODUTO produto', 1);
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
  VALUES (1, 900, 1, 0), (2, 900, 1, 0), (3, 900, 2, 0);
INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
  VALUES (1, 1, 'C', NULL, 0, 'A1'),
         (2, 2, 'V', NULL, 0, 'PRODUTO'),
         (1, 3, 'C', NULL, 0, 'A3'),
         (3, 1, 'C', NULL, 0, 'fim');
