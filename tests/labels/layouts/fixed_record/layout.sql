-- A fixed record pads every field to its width; the written line is trimmed.
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo)
  VALUES (900, 'Caixa fixa', 'SELECT :NUMERO_CAIXA caixa, :PESO peso', 1);
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
  VALUES (1, 900, 1, 1);
INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
  VALUES (1, 1, 'C', NULL, 5, '  AB'),
         (1, 2, 'V', NULL, 8, 'CAIXA'),
         (1, 3, 'V', '990D000', 10, 'peso'),
         (1, 4, 'C', NULL, 3, 'Z');
