-- A field on a column of a type without a form is left out of the line.
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo)
  VALUES (900, 'Tipo ignorado', 'SELECT true ativo, ''texto'' nome', 1);
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
  VALUES (1, 900, 1, 1);
INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
  VALUES (1, 1, 'C', NULL, 2, '['),
         (1, 2, 'V', NULL, 5, 'ativo'),
         (1, 3, 'V', NULL, 6, 'NOME'),
         (1, 4, 'C', NULL, 1, ']');
