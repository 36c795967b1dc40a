-- No field gives an expression (a Boolean column has no form): one empty line per data row,
-- and the port receives nothing.
INSERT INTO norax_ven.layout_exp (id_layout_exp, descricao, sql, ativo)
  VALUES (900, 'Sem expressao', 'SELECT true ativo FROM generate_series(1, 2)', 1);
INSERT INTO norax_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
  VALUES (1, 900, 1, 0);
INSERT INTO norax_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo)
  VALUES (1, 1, 'V', NULL, 0, 'ATIVO');
